#pragma once

#include <QDateEdit>

// A date field that may be empty (its minimum date shows as a blank) and that the person can
// type into from empty: the first digit starts a date at its day section, so "15051990" gives
// 15.05.1990 without the calendar.
class DogumTarihiEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DogumTarihiEdit(QWidget *parent = nullptr);

    bool bos() const { return date() == minimumDate(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
