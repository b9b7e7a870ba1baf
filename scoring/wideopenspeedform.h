#pragma once

#include "scoring/wideopenform.h"

// The wide-open speed race's page: the lane and the finish time, or why there is none.
class WideOpenSpeedForm : public WideOpenForm
{
    Q_OBJECT

public:
    explicit WideOpenSpeedForm(QWidget *parent = nullptr);

protected:
    void updateResult(UnitSystem units) override;

private:
    QLineEdit *speedEdit;
};
