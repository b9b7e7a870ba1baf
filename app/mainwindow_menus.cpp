// The menu bar, built from the table in mainwindowactions.cpp, and the dock helpers.
#include "app/abouttext.h"
#include "app/deploymentconfig.h"
#include "app/mainwindow.h"
#include "app/mainwindowactions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

void MainWindow::createActions()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    for (const MenuLayout &layout : menuBarLayout()) {
        QMenu *menu = bar->addMenu(translated(layout.title));
        menu->setObjectName(QString::fromLatin1(layout.objectName));
        QMenu *target = menu;
        // The Window menu gets its actions with the docks they show (buildWindowMenu).
        if (menu->objectName() == QLatin1String("menuWindow")) {
            m_windowMenu = menu;
            continue;
        }
        for (const MenuEntry &entry : layout.entries) {
            switch (entry.kind) {
            case MenuEntry::Separator:
                target->addSeparator();
                break;
            case MenuEntry::SubmenuBegin:
                target = menu->addMenu(translated(entry.action.text));
                target->setObjectName(QString::fromLatin1(entry.action.objectName));
                break;
            case MenuEntry::SubmenuEnd:
                target = menu;
                break;
            case MenuEntry::Action:
                target->addAction(createAction(entry.action));
                break;
            }
        }
    }
}

QAction *MainWindow::createAction(const ActionEntry &entry)
{
    auto *act = new QAction(translated(entry.text), this);
    act->setObjectName(QString::fromLatin1(entry.objectName));
    if (entry.toolTip)
        act->setToolTip(translated(entry.toolTip));
    if (entry.shortcut)
        act->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    act->setCheckable(entry.checkable);
    if (entry.slot)
        connect(act, &QAction::triggered, this, entry.slot);
    m_actions.insert(act->objectName(), act);
    if (entry.kept)
        m_kept.*entry.kept = act;
    return act;
}

void MainWindow::buildWindowMenu()
{
    QMenu *menu = m_windowMenu;
    for (const MenuLayout &layout : menuBarLayout()) {
        if (QLatin1String(layout.objectName) != QLatin1String("menuWindow"))
            continue;
        for (const MenuEntry &entry : layout.entries) {
            if (entry.kind == MenuEntry::Separator) {
                menu->addSeparator(); // the menu collapses doubled separators
                continue;
            }
            QDockWidget *dock = m_docks.value(QString::fromLatin1(entry.action.objectName));
            if (!dock)
                continue;
            QAction *act = createAction(entry.action);
            act->setChecked(dock->isVisibleTo(this));
            connect(act, &QAction::toggled, this, [this, dock](bool visible) { showDock(dock, visible); });
            // A dock covered by another tab is reported invisible too, but it is still open:
            // only a dock that was hidden (closed) unchecks its action.
            connect(dock, &QDockWidget::visibilityChanged, act,
                    [act, dock](bool visible) { act->setChecked(visible || !dock->isHidden()); });
            menu->addAction(act);
        }
    }
}

QDockWidget *MainWindow::addDockView(QWidget *view, const QString &title, const QString &objectName,
                                     const QString &actionName, bool visible)
{
    auto *dock = new QDockWidget(title, this);
    dock->setObjectName(objectName);
    dock->setWidget(view);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->setVisible(visible);
    connect(dock, &QDockWidget::topLevelChanged, this, &MainWindow::onDockWidgetTopLevelChanged);
    m_docks.insert(actionName, dock);
    return dock;
}

void MainWindow::showDock(QDockWidget *dock, bool visible)
{
    if (visible && dock->isHidden() && !dock->isFloating() && !m_shownDocks.contains(dock)) {
        // A dock hidden since it was made still has the geometry it was made with, at the
        // window's top-left corner. Shown from the Window menu it painted there once before
        // the layout moved it, and that picture stayed over the menu bar (the window does
        // not repaint what the dock covered so briefly). Outside the window, that first
        // picture falls nowhere.
        dock->move(width(), height());
    }
    if (visible)
        m_shownDocks.insert(dock);
    dock->setVisible(visible);
}

QAction *MainWindow::action(const QString &objectName) const
{
    return m_actions.value(objectName);
}

void MainWindow::onDockWidgetTopLevelChanged(bool floating)
{
    auto *dock = qobject_cast<QDockWidget *>(sender());
    if (!dock || !floating)
        return;
    addMaximiseButton(dock);
}

void MainWindow::addMaximiseButton(QDockWidget *dock)
{
    // Changing the flags hides the window; show it again, unless it was hidden (a hidden dock
    // made floating at start or by the restored layout). Not isVisible(): before the main
    // window is shown, a dock that will show is not visible yet.
    const bool visible = !dock->isHidden();
    dock->setWindowFlags(dock->windowFlags() | Qt::WindowMaximizeButtonHint);
    if (visible)
        dock->show();
}

void MainWindow::showAbout()
{
    QMessageBox::about(this, tr("About Kestrova Viewer"),
                       aboutText(DeploymentConfig::current().mapTileAttribution));
}
