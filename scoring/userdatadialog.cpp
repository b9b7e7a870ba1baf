/*
 * Builds the form's widgets in a three-column grid and connects the button box to the dialog's
 * accept and reject. No entry is checked here: Ok closes the dialog whatever the fields hold, so
 * the checking is left to the code that opened it.
 */
#include "scoring/userdatadialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

UserDataDialog::UserDataDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog"));
    resize(300, 144);
    setMinimumWidth(300);
    setWindowTitle(tr("User Data"));

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Column 1 keeps the labels apart from the fields.
    gridLayout->setColumnMinimumWidth(1, 6);
    // The fields take all the extra width when the dialog is widened, and the labels keep theirs.
    gridLayout->setColumnStretch(2, 1);

    // Each widget has the dialog as its parent and is deleted with it, so the member pointers must
    // not be used after the dialog is gone.
    label_2 = new QLabel(tr("Name:"), this);
    label_2->setObjectName(QStringLiteral("label_2"));
    nameEdit = new QComboBox(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    // Editable, so that a text missing from the list can still be typed.
    nameEdit->setEditable(true);
    label = new QLabel(tr("Wingsuit:"), this);
    label->setObjectName(QStringLiteral("label"));
    wingsuitEdit = new QComboBox(this);
    wingsuitEdit->setObjectName(QStringLiteral("wingsuitEdit"));
    wingsuitEdit->setEditable(true);
    label_4 = new QLabel(tr("Place:"), this);
    label_4->setObjectName(QStringLiteral("label_4"));
    placeEdit = new QLineEdit(this);
    placeEdit->setObjectName(QStringLiteral("placeEdit"));
    // Return in a field keeps the list as the league sent it.
    for (QComboBox *combo : {nameEdit, wingsuitEdit}) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The width hint does not follow the longest entry, so a long list entry does not force
        // the dialog wider.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    gridLayout->addWidget(label_2, 0, 0);
    gridLayout->addWidget(nameEdit, 0, 2);
    gridLayout->addWidget(label, 1, 0);
    gridLayout->addWidget(wingsuitEdit, 1, 2);
    gridLayout->addWidget(label_4, 2, 0);
    gridLayout->addWidget(placeEdit, 2, 2);
    gridLayout->addWidget(buttonBox, 3, 0, 1, 3);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
