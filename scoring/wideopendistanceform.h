#pragma once

#include "scoring/wideopenform.h"

// The wide-open distance race's page: the lane and the distance along it, or why there is none.
class WideOpenDistanceForm : public WideOpenForm
{
    Q_OBJECT

public:
    explicit WideOpenDistanceForm(QWidget *parent = nullptr);

protected:
    void updateResult(UnitSystem units) override;

private:
    QLineEdit *distanceEdit;
    QLabel *distanceUnits;
};
