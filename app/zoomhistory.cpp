#include "app/zoomhistory.h"

void ZoomHistory::beginBurst(const ViewRange &current, bool burstOpen)
{
    if (!burstOpen)
        m_beforeChange = current;
}

void ZoomHistory::commit()
{
    m_undo.append(m_beforeChange);
    m_redo.clear();
}

ViewRange ZoomHistory::undo(const ViewRange &current)
{
    m_redo.append(current);
    return m_undo.takeLast();
}

ViewRange ZoomHistory::redo(const ViewRange &current)
{
    m_undo.append(current);
    return m_redo.takeLast();
}

void ZoomHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

void ZoomHistory::shift(double dt)
{
    auto move = [dt](ViewRange &range) {
        range.lower -= dt;
        range.upper -= dt;
    };
    // The range of an open burst moves too, or its commit would undo to the old frame.
    move(m_beforeChange);
    for (ViewRange &range : m_undo)
        move(range);
    for (ViewRange &range : m_redo)
        move(range);
}
