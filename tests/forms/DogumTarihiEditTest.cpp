/*
 * Types birth dates as eight digits, day, month and year, into a field that stands at its minimum
 * date, which the field counts as empty. An untouched field must stay empty and show a single
 * space.
 */
#include "tickets/ui/DogumTarihiEdit.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DogumTarihiEditTest, ABirthDateIsTypedIntoAnEmptyFieldDigitByDigit)
{
    const struct
    {
        QString keys;
        QDate expected;
    } cases[] = {
        {u"15051990"_s, QDate(1990, 5, 15)},
        {u"01011900"_s, QDate(1900, 1, 1)},
        {u"29022000"_s, QDate(2000, 2, 29)},
    };
    for (const auto &c : cases) {
        QWidget window;
        auto *field = new DogumTarihiEdit(&window);
        field->setDate(field->minimumDate());
        window.show();
        // The field can take focus only in an active window, and a fresh window per case keeps one
        // date from leaking into the next.
        QApplication::setActiveWindow(&window);
        field->setFocus();
        ASSERT_TRUE(field->bos());
        QTest::keyClicks(field, c.keys);
        EXPECT_EQ(field->date(), c.expected)
            << c.keys.toStdString() << " gave " << field->date().toString().toStdString();
    }
}

TEST(DogumTarihiEditTest, AnUntouchedFieldStaysEmpty)
{
    DogumTarihiEdit field;
    field.setDate(field.minimumDate());
    EXPECT_TRUE(field.bos());
    EXPECT_EQ(field.text(), u" "_s);
}
