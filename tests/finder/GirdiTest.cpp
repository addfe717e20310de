#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "finder/FilterCriteria.h"
#include "finder/FilterItems.h"
#include "finder/FilterRowText.h"
#include "finder/FinderFixture.h"
#include "finder/GiderPusulasi.h"
#include "finder/KuponOdemesi.h"
#include "finder/OrnekSatis.h"
#include "finder/Tahsilat.h"
#include "fiscal/FaturaBilgileri.h"
#include "support/TypedFields.h"

#include <QFile>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The hostile texts of the fixture file, its escapes read.
QStringList hostileInputs()
{
    QFile file(QStringLiteral(NESK_SOURCE_DIR) + u"/tests/finder/fixtures/hostile-inputs.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList inputs;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        if (line == u"<empty>"_s) {
            inputs << QString();
            continue;
        }
        QString text;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] != u'\\' || i + 1 >= line.size()) {
                text += line[i];
                continue;
            }
            const QChar e = line[++i];
            if (e == u'0')
                text += QChar(0);
            else if (e == u't')
                text += u'\t';
            else if (e == u'n')
                text += u'\n';
            else if (e == u'r')
                text += u'\r';
            else if (e == u'\\')
                text += u'\\';
            else if (e == u'x' || e == u'u') {
                const int digits = e == u'x' ? 2 : 4;
                text += QChar(char16_t(line.mid(i + 1, digits).toUShort(nullptr, 16)));
                i += digits;
            } else {
                ADD_FAILURE() << "unknown escape in " << line.toStdString();
            }
        }
        inputs << text;
    }
    return inputs;
}

class GirdiTest : public FinderFixture
{
protected:
    // The names a case changes go back afterwards: the binary's other tests (and the guide's
    // pictures they take) share the park.
    void setName(qint64 id, const QString &name)
    {
        if (!m_names.contains(id))
            m_names.insert(id,
                scalar(u"SELECT NAME FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {id}));
        state().connections.DB.execute(
            u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET NAME = ? WHERE ID = ?"_s, {name, id});
    }
    void TearDown() override
    {
        for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
            state().connections.DB.execute(
                u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET NAME = ? WHERE ID = ?"_s,
                {it.value(), it.key()});
        FinderFixture::TearDown();
    }
    qint64 newestTicket()
    {
        return scalar(u"SELECT MAX(ID) FROM VW_TOURTICKETLIST"_s).toLongLong();
    }

private:
    QHash<qint64, QVariant> m_names;
};

// Every hostile text at each entry point of the finder: a text with a control character is
// refused with a message naming the field, before the database sees it; any other text
// reaches the database as a literal, is found again as it was stored, and the list keeps
// working (a refused or failed filter never sticks).
TEST_F(GirdiTest, HostileTextsAreRefusedNamingTheFieldOrStoredAndFoundIntact)
{
    const QStringList inputs = hostileInputs();
    ASSERT_GE(inputs.size(), 50);
    const qint64 id = newestTicket();
    KartBul bul(state());
    bul.FormShow();
    for (const QString &input : inputs) {
        SCOPED_TRACE(input.toStdString());
        booth.prompt.messages.clear();
        const auto refusal = [&input](const QString &field) {
            return MetinGirdisi::uygunsuzKarakter(field, input);
        };

        // The ticket search box.
        if (const auto message = refusal(u"Aranacak Bilet No"_s)) {
            try {
                bul.BiletAra(input);
                ADD_FAILURE() << "the ticket search took it";
            } catch (const NeskError &e) {
                EXPECT_EQ(e.text(), *message);
            }
        } else {
            EXPECT_NO_THROW(bul.BiletAra(input));
            EXPECT_TRUE(bul.tBilet2.set.isActive());
        }
        // The card search box.
        if (const auto message = refusal(u"Aranacak Kart No"_s)) {
            try {
                bul.KartAra(input);
                ADD_FAILURE() << "the card search took it";
            } catch (const NeskError &e) {
                EXPECT_EQ(e.text(), *message);
            }
        } else {
            EXPECT_NO_THROW(bul.KartAra(input));
            EXPECT_TRUE(bul.tKart2.set.isActive());
        }
        bul.BiletAra({});

        // A name stored as it is typed, and the filter row on it.
        const FilterList byName
            = andOf({item(u"NAME"_s, ColumnKind::Text, FilterOperator::Equal, {input}),
                item(u"ID"_s, ColumnKind::Integer, FilterOperator::Equal, {id})});
        if (const auto message = refusal(u"NAME"_s)) {
            EXPECT_FALSE(bul.filtreDegisti(KartBul::Liste::Bilet, byName));
            EXPECT_EQ(booth.prompt.messages, QStringList {*message});
        } else {
            setName(id, input);
            ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, byName))
                << booth.prompt.messages.join(u'\n').toStdString();
            ASSERT_EQ(bul.tBilet2.set.recordCount(), 1);
            EXPECT_EQ(bul.tBilet2.set.value(u"NAME"_s).toString(), input);
        }
        // Whatever happened, the list opens again with the next filter.
        ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, FilterList {}));
        EXPECT_EQ(bul.tBilet2.set.recordCount(), 100);
    }
}

// The back office's forms refuse a control character at the field that holds it, with the
// field's caption, and store nothing.
TEST_F(GirdiTest, TheFormsRefuseAControlCharacterNamingTheFieldAndStoreNothing)
{
    const QString input = u"AB"_s + QChar(0x1B) + u"C"_s;
    MainState &s = state();
    Connection &db = s.connections.DB;
    const OrnekSatis kuponlu = OrnekSatis::yaz(db, {60, 40}, 100, 0, 0, 12, 1, 142, u"KUPON10"_s);
    const qint64 kuponSatiri = kuponlu.satirlar.at(1).id;
    const qint64 giderSayisi = scalar(u"SELECT COUNT(*) FROM PORTAL_EXPENSERECEIPT"_s).toLongLong();
    const QList<TypedField> fields {
        {"collection PNR", u"PNR"_s, [&] { return Tahsilat(s).TahsilatBul(input); },
            [] { return true; }},
        {"expense slip name", u"Adı"_s,
            [&] {
                GiderPusulasiKaydi slip;
                slip.AMOUNT = 10;
                slip.NAME = input;
                return GiderPusulasi(s).Kaydet(slip);
            },
            [&] {
                return scalar(u"SELECT COUNT(*) FROM PORTAL_EXPENSERECEIPT"_s).toLongLong()
                    == giderSayisi;
            }},
        {"coupon payer's plate", u"Plaka"_s,
            [&] {
                KuponOdemesi k(s);
                if (!k.ac(kuponSatiri, kuponlu.operationId(), u"KUPON10"_s))
                    return true;
                KuponKaydi girilen = *k.kayit();
                girilen.COMPAY_PLATE = input;
                booth.prompt.answers << true;
                return k.Kaydet(girilen);
            },
            [&] {
                return scalar(u"SELECT COMPAY_PLATE FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
                    {kuponSatiri})
                    .isNull();
            }},
        {"invoice name", FaturaBilgileri::tanim(FaturaBilgileri::Alan::ADI).baslik,
            [&] {
                FaturaBilgileri f(s);
                f.baslat();
                f.setDeger(FaturaBilgileri::Alan::ADI, input);
                return f.kaydet();
            },
            [&] { return !s.TFatura.has_value(); }},
    };
    expectEachFieldRefuses(fields, input, booth.prompt);
}

TEST(MetinGirdisi, RefusesControlCharactersAndBrokenTextNamingTheField)
{
    const struct
    {
        QString text;
        bool tab;
        QString message; // empty: taken
    } cases[] = {
        {u"Ali Veli"_s, false, {}},
        {u"a\tb"_s, true, {}},
        {u"😀"_s, false, {}},
        {u"a\tb"_s, false,
            u"\"Sebebi\" alanında yazılamayan bir karakter var (2. karakter, U+0009); lütfen metni "
            "yeniden yazın."_s},
        {u"ab"_s + QChar(0), false,
            u"\"Sebebi\" alanında yazılamayan bir karakter var (3. karakter, U+0000); lütfen metni "
            "yeniden yazın."_s},
        {u"x\u009B"_s, false,
            u"\"Sebebi\" alanında yazılamayan bir karakter var (2. karakter, U+009B); lütfen metni "
            "yeniden yazın."_s},
        {QString(QChar(0xDC00)), false,
            u"\"Sebebi\" alanında yazılamayan bir karakter var (1. karakter, U+DC00); lütfen metni "
            "yeniden yazın."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto message = MetinGirdisi::uygunsuzKarakter(u"Sebebi"_s, c.text, c.tab);
        EXPECT_EQ(message.value_or(QString()), c.message);
    }
}

// "irem" finds "İrem" and "ırmak" finds "IRMAK" on PostgreSQL as on the park's server, in the
// filter row and in the search boxes, which also drop the blanks around what was typed.
TEST_F(GirdiTest, TextMatchesWithoutRegardToCaseByTurkishRules)
{
    QList<qint64> ids;
    QSqlQuery newest = state().connections.DB.execute(
        u"SELECT ID FROM VW_TOURTICKETLIST ORDER BY ID DESC LIMIT 4"_s);
    while (newest.next())
        ids << newest.value(0).toLongLong();
    ASSERT_EQ(ids.size(), 4);
    const QStringList names = {u"İrem Yılmaz"_s, u"IRMAK Şen"_s, u"ırmak şen"_s, u"Irmak ŞEN"_s};
    for (int i = 0; i < ids.size(); ++i)
        setName(ids[i], names[i]);
    KartBul bul(state());
    bul.FormShow();
    const struct
    {
        QString typed;
        QStringList found;
    } cases[] = {
        {u"irem"_s, {u"İrem Yılmaz"_s}},
        {u"İREM YIL"_s, {u"İrem Yılmaz"_s}},
        {u"ırmak"_s, {u"IRMAK Şen"_s, u"ırmak şen"_s, u"Irmak ŞEN"_s}},
        {u"IRMAK ŞEN"_s, {u"IRMAK Şen"_s, u"ırmak şen"_s, u"Irmak ŞEN"_s}},
        {u"irmak"_s, {}},
    };
    QStringList idList;
    for (qint64 id : ids)
        idList << QString::number(id);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet,
            andOf({item(u"NAME"_s, ColumnKind::Text, FilterOperator::Equal, {c.typed}),
                item(u"ID"_s, ColumnKind::Integer, FilterOperator::InList,
                    {ids[0], ids[1], ids[2], ids[3]})})))
            << booth.prompt.messages.join(u'\n').toStdString();
        QStringList found;
        for (int row = 0; row < bul.tBilet2.set.recordCount(); ++row)
            found << bul.tBilet2.set.valueAt(row, bul.tBilet2.set.fieldIndex(u"NAME"_s)).toString();
        found.sort();
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(found, expected);
    }

    ASSERT_TRUE(bul.filtreDegisti(KartBul::Liste::Bilet, FilterList {}));
    // The search box: blanks around a PNR typed in lower case (an "I" stays one: its small
    // letter is "ı", which nobody types for a PNR's "I", the park's server neither finds it).
    const QString pnr
        = scalar(u"SELECT PNR FROM VW_TOURTICKETLIST WHERE ID = ?"_s, {ids[0]}).toString();
    QString typed = pnr;
    for (QChar &c : typed)
        if (c != u'I')
            c = c.toLower();
    bul.BiletAra(u"  "_s + typed + u" "_s);
    ASSERT_GT(bul.tBilet2.set.recordCount(), 0);
    EXPECT_EQ(bul.tBilet2.set.value(u"PNR"_s).toString(), pnr);
}

// The filter row's drop-down offers the values in the database, not only in the 100 rows
// loaded: distinct, at most 100, under the list's own search.
TEST_F(GirdiTest, TheValueDropDownReadsTheDatabaseUnderTheListsRestriction)
{
    const qint64 oldest = scalar(u"SELECT MIN(ID) FROM VW_TOURTICKETLIST"_s).toLongLong();
    setName(oldest, u"0000 Eski Değer"_s);
    KartBul bul(state());
    bul.FormShow();
    ASSERT_EQ(bul.tBilet2.set.recordCount(), 100);
    const QVariantList names = bul.tBilet2.farkliDegerler(u"NAME"_s);
    EXPECT_TRUE(names.contains(u"0000 Eski Değer"_s));
    EXPECT_LE(names.size(), FinderList::MaxDistinctValues);
    QSet<QString> distinct;
    for (const QVariant &v : names)
        distinct << v.toString();
    EXPECT_EQ(distinct.size(), names.size());

    const QString pnr
        = scalar(u"SELECT PNR FROM VW_TOURTICKETLIST WHERE ID = ?"_s, {oldest}).toString();
    bul.BiletAra(pnr);
    EXPECT_EQ(bul.tBilet2.farkliDegerler(u"PNR"_s), QVariantList {pnr});
    EXPECT_TRUE(bul.tBilet2.farkliDegerler(u"NAME"_s).contains(u"0000 Eski Değer"_s));
    // A name the list does not have goes nowhere near the statement.
    EXPECT_TRUE(bul.tBilet2.farkliDegerler(u"NAME FROM STDUSER --"_s).isEmpty());
}

} // namespace
