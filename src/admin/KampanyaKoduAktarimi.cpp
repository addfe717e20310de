/*
 * Imports campaign codes from a text file, one code a line, into the database and reports what
 * became of each line read. TxtDosyadanEkle talks to the user, satirlar turns the bytes into
 * lines, and aktar works through them in parts within one transaction. For each part,
 * kayitlilariIsaretle drops the candidates already stored before ekle inserts the rest. The parts
 * share the report's line list and refer to its entries by index. A cancelled import or a database
 * error that ends it is reported as having saved nothing.
 */
#include "admin/KampanyaKoduAktarimi.h"

#include "app/IniEncoding.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

const QString KampanyaKoduAktarimi::VazgecSorusu
    = u"Seçilecek Olan Txt Dosyadan Kampanya Kodları Eklenecek Vazgeçilsin  mi?"_s;

namespace {

// Savepoint names. The part's savepoint is finished with before the single rows start, and each
// row uses the second name again.
const QString Parti = u"kod_parti"_s;
const QString Tek = u"kod_satir"_s;

bool metinKarakteri(QChar c)
{
    // C0 and C1 controls other than tab and the line ends come from binary files, never from a
    // list of codes.
    const char16_t u = c.unicode();
    // Refuses 0x7F to 0x9F but lets the no-break space 0xA0 through. Surrogates pass as well;
    // whether they form pairs is for isValidUtf16 to tell.
    return (u >= 0x20 && (u < 0x7F || u >= 0xA0)) || u == u'\t' || u == u'\n' || u == u'\r';
}

// The line a position of the text lies in, from 1, whichever line ends the file uses.
int satirNo(const QString &text, qsizetype position)
{
    QString before = text.left(position);
    // CRLF goes first, or it would count as two line ends. In "A\r\nB" the B is at position 3, one
    // line end precedes it, and the answer is 2.
    before.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return int(before.count(u'\n')) + 1;
}

// Runs one statement behind a savepoint; a refusal rolls back to it and comes back as the
// database's text, a lost connection or a deadlock ends the whole import.
std::optional<QString> korumali(
    Connection &db, const QString &name, const QString &sql, const QVariantList &values)
{
    // An empty result means the statement succeeded; a text means it was refused and undone. The
    // savepoint keeps the work done earlier in the transaction usable after a refusal.
    const SqlDialect d = db.dialect();
    db.execute(d.savepoint(name));
    try {
        db.execute(sql, values);
    } catch (const DbError &e) {
        if (e.kind() != DbError::Kind::Statement)
            throw;
        db.execute(d.rollbackToSavepoint(name));
        return e.text();
    }
    // A dialect that has no statement for releasing a savepoint gives an empty text, and nothing
    // is run.
    if (const QString release = d.releaseSavepoint(name); !release.isEmpty())
        db.execute(release);
    return std::nullopt;
}

} // namespace

KampanyaKoduAktarimi::KampanyaKoduAktarimi(Connection &db, Prompt &prompt, int portalId)
    : m_db(db)
    , m_prompt(prompt)
    , m_portalId(portalId)
{
}

QList<KampanyaSecenegi> KampanyaKoduAktarimi::Kampanya()
{
    QSqlQuery q = m_db.execute(u"SELECT ID, NAME, CODE FROM PACKAGETOUR_CAMPAIGN"
                               " WHERE PORTALID=? AND ISDELETED=0 ORDER BY NAME"_s,
        {m_portalId});
    QList<KampanyaSecenegi> list;
    // The columns are read by position, so the SELECT list and the field order of KampanyaSecenegi
    // must change together.
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return list;
}

// Returns nothing when the user backs out, no campaign is chosen, or the file or database fails.
// An import stopped through ilerleme still returns its report, with iptal set.
std::optional<KampanyaKoduAktarimi::Rapor> KampanyaKoduAktarimi::TxtDosyadanEkle(
    int campaignId, const Ilerleme &ilerleme)
{
    // The question asks whether to give up: Yes stops.
    if (m_prompt.question(VazgecSorusu))
        return std::nullopt;
    if (campaignId <= 0)
        return std::nullopt;
    const std::optional<QString> path = m_prompt.chooseFile(
        u"Kampanya Kodları"_s, u"Metin dosyaları (*.txt);;Tüm dosyalar (*)"_s);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    const QString name = QFileInfo(*path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompt.error(u"Dosya açılamadı: %1 (%2)"_s.arg(name, file.errorString()));
        return std::nullopt;
    }
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > AzamiDosyaBoyu) {
        m_prompt.error(
            u"%1 bir kod dosyası olamayacak kadar büyük (%2 bayt)."_s.arg(name).arg(file.size()));
        return std::nullopt;
    }
    QStringList lines;
    try {
        lines = satirlar(file.readAll());
    } catch (const NeskError &e) {
        m_prompt.error(name + u": "_s + e.text());
        return std::nullopt;
    }
    Rapor rapor;
    try {
        // The message below promises that no code was saved, which depends on aktar's transaction
        // being undone when an exception leaves it.
        rapor = aktar(campaignId, lines, ilerleme);
    } catch (const DbError &e) {
        m_prompt.error(
            u"Kodlar eklenemedi; bu dosyadan hiçbir kod kaydedilmedi. Hata: "_s + e.text());
        return std::nullopt;
    }
    m_prompt.message(ozet(rapor));
    return rapor;
}

QStringList KampanyaKoduAktarimi::satirlar(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QString text = IniEncoding::decode(bytes).text;
    const auto bad = std::find_if_not(text.cbegin(), text.cend(), metinKarakteri);
    if (bad != text.cend() || !text.isValidUtf16()) {
        const QString where = bad == text.cend()
            ? QString()
            : u" (%1. satırda U+%2)"_s.arg(satirNo(text, bad - text.cbegin()))
                  .arg(uint(bad->unicode()), 4, 16, QChar(u'0'));
        throw NeskError(u"Seçilen dosya bir metin dosyası değil%1; kodlar satır satır yazılmış "
                        "bir .txt dosyasından eklenir."_s.arg(where));
    }
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line end leaves one empty piece, which is not a line: "A\n" gives just A. Only one
    // is removed, so blank lines before it stay and the numbering matches the file.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

KampanyaKoduAktarimi::Rapor KampanyaKoduAktarimi::aktar(
    int campaignId, const QStringList &lines, const Ilerleme &ilerleme)
{
    Rapor rapor;
    if (campaignId <= 0)
        return rapor;
    Transaction transaction(m_db);
    // Kept across parts, so a repeat is found however far it lies from the first. The match is
    // exact, including case, and even a code that was already stored or refused is remembered.
    QHash<QString, int> dosyada; // code -> the line that brought it first
    qsizetype next = 0;
    while (next < lines.size()) {
        QList<int> adaylar;
        // Only candidates count towards the part size; blank, overlong and repeated lines are
        // recorded on the way without using it up.
        while (next < lines.size() && adaylar.size() < ParcaBoyu) {
            Satir satir;
            satir.no = int(next) + 1;
            satir.kod = lines.at(next++).trimmed();
            if (satir.kod.isEmpty()) {
                satir.durum = Durum::BosSatir;
            } else if (satir.kod.size() > KodUzunlugu) {
                satir.durum = Durum::CokUzun;
            } else if (const auto first = dosyada.constFind(satir.kod); first != dosyada.cend()) {
                satir.durum = Durum::ZatenVar;
                satir.hata = u"dosyanın %1. satırında da var"_s.arg(*first);
            } else {
                dosyada.insert(satir.kod, satir.no);
                // The index of the entry appended just below, so it must be taken before the
                // append. Indexes stay valid while the list grows, where pointers might not.
                adaylar.append(int(rapor.satirlar.size()));
            }
            rapor.satirlar.append(satir);
        }
        kayitlilariIsaretle(rapor.satirlar, adaylar);
        rapor.eklenen += ekle(campaignId, rapor.satirlar, adaylar);
        // Asked after each part, with the report so far. A refusal undoes the earlier parts too,
        // hence the count goes back to 0 while the line entries stay.
        if (ilerleme && !ilerleme(rapor, int(lines.size()))) {
            transaction.rollback();
            rapor.iptal = true;
            rapor.eklenen = 0;
            return rapor;
        }
    }
    // The single commit comes after the last part, so the file goes in as a whole, apart from the
    // lines reported as not added.
    transaction.commit();
    return rapor;
}

void KampanyaKoduAktarimi::kayitlilariIsaretle(QList<Satir> &satirlar, QList<int> &adaylar)
{
    // Without candidates the query would end in IN (), which is not valid SQL.
    if (adaylar.isEmpty())
        return;
    const SqlDialect d = m_db.dialect();
    QStringList marks;
    QVariantList codes;
    for (int i : adaylar) {
        marks << u"?"_s;
        codes << satirlar.at(i).kod;
    }
    // Any campaign: the sale finds a code by its text alone, so a second row of the same text
    // would make the code ambiguous.
    QSqlQuery q = m_db.execute(u"SELECT CODE FROM PACKAGETOUR_CAMPAIGN_CODE"_s + d.tableHint()
            + u" WHERE CODE IN ("_s + marks.join(u',') + u')',
        codes);
    QSet<QString> kayitli;
    while (q.next())
        kayitli.insert(q.value(0).toString());
    if (kayitli.isEmpty())
        return;
    // Takes stored codes out of adaylar, so that ekle does not try them; their entries stay in
    // satirlar with the reason.
    adaylar.removeIf([&](int i) {
        Satir &satir = satirlar[i];
        if (!kayitli.contains(satir.kod))
            return false;
        satir.durum = Durum::ZatenVar;
        satir.hata = u"kayıtlı"_s;
        return true;
    });
}

QString KampanyaKoduAktarimi::insertSql(int rows) const
{
    // Each row takes three bound values, in the order portal, campaign, code; two rows need six.
    // ISUSED starts at 0 and the database's clock gives the date.
    const QString row = u"(?, ?, ?, 0, "_s + m_db.dialect().currentDateTime() + u')';
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return u"INSERT INTO PACKAGETOUR_CAMPAIGN_CODE (PORTALID, CAMPAIGNID, CODE, ISUSED, "
           "CREATEDATE) VALUES "_s
        + values.join(u", "_s);
}

int KampanyaKoduAktarimi::ekle(int campaignId, QList<Satir> &satirlar, const QList<int> &adaylar)
{
    if (adaylar.isEmpty())
        return 0;
    QVariantList values;
    for (int i : adaylar)
        values << m_portalId << campaignId << satirlar.at(i).kod;
    // The whole part is tried as one INSERT. If it is refused, it is undone and its error text
    // dropped, because the row by row pass below finds the reason for each code.
    if (!korumali(m_db, Parti, insertSql(int(adaylar.size())), values))
        return int(adaylar.size());
    int eklenen = 0;
    const QString single = insertSql(1);
    for (int i : adaylar) {
        Satir &satir = satirlar[i];
        // With three candidates and one refused, the other two stay in and the result is 2. An
        // accepted row keeps the status it already had.
        const auto refused = korumali(m_db, Tek, single, {m_portalId, campaignId, satir.kod});
        if (refused) {
            satir.durum = Durum::Reddedildi;
            satir.hata = *refused;
        } else {
            ++eklenen;
        }
    }
    return eklenen;
}

QString KampanyaKoduAktarimi::satirMetni(const Satir &satir)
{
    const QString no = u"%1. satır: "_s.arg(satir.no);
    switch (satir.durum) {
    case Durum::Eklendi:
        return no + satir.kod;
    case Durum::BosSatir:
        return no + u"boş satır, atlandı"_s;
    case Durum::CokUzun:
        // The code is filled in last: it comes from the file and may itself contain %1 or %2,
        // which a later arg would replace.
        return no
            + u"%1 karakterlik kod eklenmedi (en çok %2 karakter): %3"_s.arg(satir.kod.size())
                  .arg(KodUzunlugu)
                  .arg(satir.kod);
    case Durum::ZatenVar:
        // hata completes the phrase after "kod", so the reasons set in aktar and
        // kayitlilariIsaretle must be worded to follow it.
        return no + satir.kod + u" eklenmedi, kod "_s + satir.hata;
    case Durum::Reddedildi:
        return no + satir.kod + u" eklenmedi: "_s + satir.hata;
    }
    return no + satir.kod;
}

QString KampanyaKoduAktarimi::ozet(const Rapor &rapor)
{
    // Comes first because a cancelled report has a count of 0 and may cover only part of the file,
    // so the sums below would mislead.
    if (rapor.iptal)
        return u"İçe aktarma iptal edildi; bu dosyadan hiçbir kod kaydedilmedi."_s;
    // Blank lines count as not added too: 10 lines with 7 codes added give 3.
    const qsizetype atlanan = rapor.satirlar.size() - rapor.eklenen;
    if (atlanan == 0)
        return u"%1 kod eklendi."_s.arg(rapor.eklenen);
    return u"%1 kod eklendi, %2 satır eklenmedi (nedenleri listede)."_s.arg(rapor.eklenen)
        .arg(atlanan);
}
