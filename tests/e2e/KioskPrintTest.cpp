#include "SaleRoad.h"

#include "kiosk/ui/TFKiosk.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using KioskPrintTest = SaleRoad;

// A guest at the kiosk of the demo booth types a web booking's PNR and prints: the booking's
// live tickets come out once, as the demo's PDF print, however often "Yazdır" is pressed.
TEST_F(KioskPrintTest, AWebBookingsLiveTicketsArePrintedOnce)
{
    auto *kiosk = form->findChild<TFKiosk *>();
    ASSERT_NE(kiosk, nullptr);
    kiosk->show();
    auto *input = kiosk->findChild<QLineEdit *>(u"txtPNR"_s);
    auto *print = kiosk->findChild<QPushButton *>(u"btnYazdir"_s);
    QTest::keyClicks(input, u"ksk001"_s);
    kiosk->findChild<QPushButton *>(u"btnBul"_s)->click();
    ASSERT_TRUE(print->isEnabled()) << mesajlar().toStdString();

    const int canli = sayi(u"SELECT COUNT(*) FROM VW_TOURTICKETLIST WHERE HTID = 910001"
                           " AND BILETDURUMU = 'Aktif'"_s);
    ASSERT_GT(canli, 0);
    print->click();
    print->click();

    const QStringList pdf = pdfler();
    ASSERT_EQ(pdf.size(), 1) << mesajlar().toStdString();
    EXPECT_EQ(pdfSayfaSayisi(pdf[0]), canli);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION R JOIN VW_TOURTICKETLIST T"
                   " ON T.RESID = R.ID WHERE T.HTID = 910001 AND R.PRINTED_COUNT > 0"_s),
        canli);
    kiosk->hide();
}
