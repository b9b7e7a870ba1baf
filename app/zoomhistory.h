#pragma once

#include <QVector>

// A stretch of trackTime, in seconds.
struct ViewRange
{
    double lower = 0;
    double upper = 0;

    bool operator==(const ViewRange &other) const { return lower == other.lower && upper == other.upper; }
};

// The undo and redo stacks of the view range. A burst of range changes is committed as one
// entry: the range as it was before the burst began (`beginBurst` remembers it).
class ZoomHistory
{
public:
    // Remembers `current` as the range to commit, unless a burst is already open.
    void beginBurst(const ViewRange &current, bool burstOpen);
    // The burst ended: its starting range goes onto the undo stack and the redo stack empties.
    void commit();

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // Each returns the range to show; `current` goes onto the other stack. Callers check
    // canUndo()/canRedo() first.
    ViewRange undo(const ViewRange &current);
    ViewRange redo(const ViewRange &current);

    void clear();
    // Moves every remembered range by -dt: the exit moved and trackTime with it.
    void shift(double dt);
    ViewRange rangeBeforeChange() const { return m_beforeChange; }

private:
    ViewRange m_beforeChange;
    QVector<ViewRange> m_undo;
    QVector<ViewRange> m_redo;
};
