#include "scoring/formbuilder.h"

// The icons live in a static library's resources, which the linker keeps only when something
// asks for them by name (and Q_INIT_RESOURCE must not sit inside a namespace).
static void initImageResources()
{
    Q_INIT_RESOURCE(images);
}

QToolButton *FormBuilder::globeButton(const char *objectName)
{
    initImageResources();
    QToolButton *button = named(new QToolButton, objectName);
    button->setIcon(QIcon(QStringLiteral(":/images/globe.png")));
    button->setText(QStringLiteral("..."));
    return button;
}
