#include "tickets/ui/DogumTarihiEdit.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

DogumTarihiEdit::DogumTarihiEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(u"dd.MM.yyyy"_s);
    setMinimumDate(QDate(1899, 12, 31));
    setMaximumDate(QDate::currentDate());
    setSpecialValueText(u" "_s);
}

void DogumTarihiEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (bos() && text.size() == 1 && text.at(0).isDigit()) {
        // The blank shown for "no date" has no sections to type into; a date whose day and
        // month take two digits each gives them, and the typed digits replace it section by
        // section.
        setDate(QDate(2000, 10, 10));
        setSelectedSection(DaySection);
    }
    QDateEdit::keyPressEvent(event);
}
