/*
 * Drives the code redemption window through simulated mouse clicks and compares the controls, the
 * prompt messages, the log, the requests in the simulator's journal and the stored code rows. A
 * test that clicks first scripts the simulator's answers, then calls open(), which builds the
 * logic object and the window over it. Controls are found by object name, so renaming one in the
 * window breaks these tests. The button states follow the flow: login unlocks the check, and an
 * accepted check unlocks redemption.
 */
#include "PartnerFixture.h"

#include "partners/ui/TFYakalaCo.h"
#include "support/BoothFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TFYakalaCoTest : public PartnerFixture
{
protected:
    template<typename T>
    T *child(const char *name)
    {
        // EXPECT_NE is used because the ASSERT macros need a function returning void. A missing
        // control is named in the log, and the null pointer still goes back to the caller.
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Call it once per test, after the script is set. The logic object has to exist before the
    // window that is built on it.
    void open(const PartnerAyarlari &a)
    {
        yakala = yakalaCo(a);
        window = std::make_unique<TFYakalaCo>(*yakala, prompt);
        window->show();
    }

    // The order of these two members matters: they are destroyed in reverse, so the window goes
    // before the object it was built on.
    std::unique_ptr<YakalaCo> yakala;
    std::unique_ptr<TFYakalaCo> window;
};

TEST_F(TFYakalaCoTest, ControlsStartFromTheSettings)
{
    PartnerAyarlari a = ayarlar();
    a.isSubDeal = true;
    open(a);
    EXPECT_EQ(child<QLineEdit>("teDealId")->text(), u"119307"_s);
    EXPECT_TRUE(child<QCheckBox>("cbIsSubDeal")->isChecked());
    EXPECT_EQ(child<QLineEdit>("teSecurityCode")->text(), u"1A2B-3C4D-5E6F-7A8B"_s);
    EXPECT_FALSE(child<QCheckBox>("cbTest")->isChecked());
    EXPECT_FALSE(child<QPushButton>("btnKontrol")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnTamamla")->isEnabled());
    const struct
    {
        const char *name;
        QString caption;
    } captions[] = {{"btnYakala", u"Yakala"_s}, {"btnKontrol", u"Sip Kontrol"_s},
        {"btnTamamla", u"Sip Tamamla"_s}, {"btnKapat", u"Kapat"_s}, {"btnSorgula", u"Sorgula"_s},
        {"btnKullan", u"Kullan"_s}};
    for (const auto &c : captions)
        EXPECT_EQ(child<QPushButton>(c.name)->text(), c.caption);
    EXPECT_NE(child<QPlainTextEdit>("mmLog"), nullptr);
    // Changes the code behind the window's back to show that an open window follows the logic
    // object.
    yakala->setKod(u"FROM-SALE"_s);
    EXPECT_EQ(child<QLineEdit>("teCode")->text(), u"FROM-SALE"_s);
    saveScreenshot(*window, u"TFYakalaCo"_s);
}

TEST_F(TFYakalaCoTest, LoginEnablesTheCheckAndOnlyAValidCodeEnablesRedemption)
{
    // Answers to the check are keyed by deal id and code. 119307/W-1 gets 1, while W-2 has no
    // entry and falls to the default -204.
    simulator().setScript({{u"check"_s,
                               QJsonObject {{u"answers"_s, QJsonObject {{u"119307/W-1"_s, u"1"_s}}},
                                   {u"default"_s, u"-204"_s}}},
        {u"redeem"_s, QJsonObject {{u"default"_s, u"1"_s}}}});
    open(ayarlar());
    QTest::mouseClick(child<QPushButton>("btnYakala"), Qt::LeftButton);
    EXPECT_TRUE(child<QPushButton>("btnKontrol")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnTamamla")->isEnabled());

    child<QLineEdit>("teCode")->setText(u"W-1"_s);
    QTest::mouseClick(child<QPushButton>("btnKontrol"), Qt::LeftButton);
    EXPECT_TRUE(child<QPushButton>("btnTamamla")->isEnabled());
    EXPECT_EQ(codeRows(31, u"W-1"_s), 1);

    QTest::mouseClick(child<QPushButton>("btnTamamla"), Qt::LeftButton);
    // One line comes from the check and one from the redemption; both answered 1.
    EXPECT_EQ(child<QPlainTextEdit>("mmLog")->toPlainText(), u"Code:W-1 1\nCode:W-1 1"_s);

    // W-1 has left the redemption button enabled, so the refusal of W-2 has to disable it again.
    child<QLineEdit>("teCode")->setText(u"W-2"_s);
    QTest::mouseClick(child<QPushButton>("btnKontrol"), Qt::LeftButton);
    EXPECT_FALSE(child<QPushButton>("btnTamamla")->isEnabled());
    EXPECT_EQ(
        prompt.messages, QStringList {u"-204: Fırsata Ait Böyle Bir Order Code Bulunamadı"_s});
    EXPECT_EQ(codeRowsAnyCampaign(u"W-2"_s), 0);
    // The button checks the deal typed in the field, not both deals.
    EXPECT_EQ(requests(CheckPath).size(), 2);
}

TEST_F(TFYakalaCoTest, AFailedLoginIsShownAndLeavesTheCheckDisabled)
{
    simulator().setScript({{u"login"_s, QJsonObject {{u"fault"_s, u"http-500"_s}}}});
    open(ayarlar());
    QTest::mouseClick(child<QPushButton>("btnYakala"), Qt::LeftButton);
    EXPECT_FALSE(child<QPushButton>("btnKontrol")->isEnabled());
    // ASSERT stops the test here, as first() must not be called on an empty list.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().startsWith(u"Bağlantı Kurulamadı. Hata: HTTP 500"_s));
}

TEST_F(TFYakalaCoTest, QueryButtonAsksTheTestServiceWhenTestIsTicked)
{
    simulator().setScript({{u"participation"_s,
        QJsonObject {{u"answers"_s, QJsonObject {{u"5326660001QW12ER34"_s, 16}}}}}});
    open(ayarlar());
    child<QLineEdit>("teCepTel")->setText(u"5326660001"_s);
    child<QLineEdit>("teSMSKodu")->setText(u"QW12ER34"_s);
    // The click goes near the left edge, onto the tick box. The default is the widget's centre,
    // which can miss the box and its label when the layout stretches the widget.
    QTest::mouseClick(child<QCheckBox>("cbTest"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(yakala->test());
    QTest::mouseClick(child<QPushButton>("btnSorgula"), Qt::LeftButton);
    EXPECT_EQ(prompt.messages, QStringList {u"5326660001QW12ER34"_s});
    EXPECT_EQ(requests(TestPath).size(), 1);
    EXPECT_EQ(codeRows(75, u"5326660001QW12ER34"_s), 1);

    // This button sends nothing and says nothing here: the journal and the messages still hold
    // just the entry from the query.
    QTest::mouseClick(child<QPushButton>("btnKullan"), Qt::LeftButton);
    EXPECT_EQ(simulator().journal().size(), 1);
    EXPECT_EQ(prompt.messages.size(), 1);
}
