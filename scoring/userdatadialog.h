#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// The "User Data" form of a league submission: the pilot ("Name, CCC"), the wingsuit and the
// place. The upload client fills it from the league's lists and the place lookup and checks it.
class UserDataDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UserDataDialog(QWidget *parent = nullptr);

    QGridLayout *gridLayout;
    QLabel *label_2;
    QComboBox *nameEdit;
    QLabel *label;
    QComboBox *wingsuitEdit;
    QLabel *label_4;
    QLineEdit *placeEdit;
    QDialogButtonBox *buttonBox;
};
