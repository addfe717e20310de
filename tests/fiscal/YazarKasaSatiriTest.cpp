#include "booth/YazarKasaSatiri.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Lines from a service that misbehaves in the ways a bridge to a real register might: each is
// a fault of the link, named in the log, and never a register's answer.
TEST(YazarKasaSatiri, LinesThatAreNoAnswerAreFaultsOfTheLink)
{
    const struct
    {
        const char *line;
        const char *reason;
    } cases[] = {
        {"not json", "JSON nesnesi"},
        {"[1, 2]", "JSON nesnesi"},
        {R"({"id": 11, "Kod": 0, "Basarili": true, "Mesaj": ""})", "(id)"},
        {R"({"Kod": 0, "Basarili": true, "Mesaj": ""})", "(id)"},
        {R"({"id": 12, "Kod": "0", "Basarili": true, "Mesaj": ""})", "\"Kod\""},
        {R"({"id": 12, "Kod": 0, "Basarili": 1, "Mesaj": ""})", "\"Basarili\""},
        {R"({"id": 12, "Kod": 0, "Basarili": true})", "\"Mesaj\""},
        // A code that is no whole number, or none an int holds, once read as 0: success.
        {R"({"id": 12, "Kod": 1.5, "Basarili": false, "Mesaj": ""})", "\"Kod\""},
        {R"({"id": 12, "Kod": 1e12, "Basarili": false, "Mesaj": ""})", "\"Kod\""},
        {R"({"id": 12, "Kod": -3e9, "Basarili": false, "Mesaj": ""})", "\"Kod\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const auto read = YazarKasaSatiri::oku(QByteArray(c.line) + '\n', 12);
        ASSERT_TRUE(std::holds_alternative<QString>(read));
        EXPECT_TRUE(std::get<QString>(read).contains(QString::fromUtf8(c.reason)))
            << std::get<QString>(read).toStdString();
    }
}

TEST(YazarKasaSatiri, AnAnswerCarriesItsFieldsAndHandsOnTheRest)
{
    const auto read = YazarKasaSatiri::oku(
        R"(  {"id": 12, "Kod": 7, "Basarili": false, "Mesaj": "Kağıt bitti", "DurumKontrol": {"Z": 3}})"
        "\r\n",
        12);
    ASSERT_TRUE(std::holds_alternative<YazarKasaCevap>(read));
    const YazarKasaCevap &cevap = std::get<YazarKasaCevap>(read);
    EXPECT_EQ(cevap.Kod, 7);
    EXPECT_FALSE(cevap.Basarili);
    EXPECT_EQ(cevap.Mesaj, u"Kağıt bitti"_s);
    EXPECT_EQ(cevap.ekAlanlar.keys(), QStringList {u"DurumKontrol"_s});
}
