#include "ReceiptFixture.h"

#include "data/NeskError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FisKayitlariTest : public ReceiptFixture
{
};

} // namespace

// The register has printed when the record is written: a database that is gone at that
// moment must not make the booth forget the receipt, nor let it issue receipts of an
// operation whose records it cannot read.
TEST_F(FisKayitlariTest, RecordThatCouldNotBeWrittenIsKeptAndWrittenAtTheNextUse)
{
    const qint64 op = satisKaydet({{{4931, 1, 100}}, 100});
    FisKayitlari &kayit = fis->kayitlar();
    park(u"ALTER TABLE PACKAGETOUR_RESERVATION_RECEIPT RENAME TO RECEIPT_AWAY"_s);
    EXPECT_THROW(kayit.kaydet({op, 1, 100, 100}), NeskError);
    EXPECT_THROW(kayit.kesilenler(op), NeskError);
    EXPECT_THROW(fis->FisKes2(op), NeskError);
    EXPECT_TRUE(islemler().isEmpty()) << "issued while its records could not be read";
    park(u"ALTER TABLE RECEIPT_AWAY RENAME TO PACKAGETOUR_RESERVATION_RECEIPT"_s);

    EXPECT_EQ(kayit.kesilenler(op), QSet<int> {1});
    EXPECT_EQ(kayitlar(op), (QList<KesilenFis> {{op, 1, 100, 100}}));
    EXPECT_TRUE(fisler().isEmpty());
}
