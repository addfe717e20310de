/*
 * Plays a fiscal register for numbered connections, holding at most one open receipt, which
 * belongs to the connection that began it. A client connects, a cashier logs in, and a receipt is
 * begun, given lines, paid and closed, or voided on the way. Sums are kept in whole kuruş; floats
 * appear only in the quantities, prices and payments received. Finished receipts, reports and
 * e-documents are appended to a journal of one JSON object per line. openJournal reads that
 * journal back to restore the numbering and the open day, so it must run before the first request.
 */
#include "SimulatedRegister.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The largest amount a line or payment may carry, in lira; keeps the kuruş sums far from
// overflow whatever a client sends.
constexpr double MaxTutar = 10'000'000.0;
// The fiscal memory holds this many Z reports, a day this many receipts; a receipt may not
// total more than one line may.
constexpr int MaxZNo = 9999;
constexpr int MaxFisNo = 99'999;
// 1,000,000,000 kuruş. Even a day of 99,999 such receipts comes to about 10^14, far inside a
// qint64.
constexpr qint64 MaxFisToplamKurus = qint64(MaxTutar) * 100;

// Indexed by payment type; the day's sums in m_gun.odemeler use the same order.
const QStringList OdemeTipleri = {u"Nakit"_s, u"Kredi Kartı"_s, u"Açık Hesap"_s};

SimulatedRegister::Answer basarili(const QString &mesaj)
{
    return {SimulatedRegister::Tamam, true, mesaj};
}

SimulatedRegister::Answer hata(SimulatedRegister::Kod kod, const QString &mesaj)
{
    return {kod, false, mesaj};
}

// For messages only, in Turkish notation: 123456 becomes 1.234,56. The journal gets plain numbers
// from lira().
QString para(qint64 kurus)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(kurus / 100.0, 'f', 2);
}

// The float as the shortest decimal that reads back as the same float, so the journal shows
// 23.1 and not 23.100000381469727.
double kisa(float value)
{
    char text[64];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double result = 0;
    // Read back as a double on purpose: JSON stores doubles, and a float widened to one would show
    // its long tail of digits again.
    std::from_chars(text, written.ptr, result);
    return result;
}

double lira(qint64 kurus)
{
    return kurus / 100.0;
}

// A positive finite amount below the limit, as a float the way the register receives it.
std::optional<float> tutarOku(const QJsonObject &args, const QString &name)
{
    const QJsonValue value = args.value(name);
    if (!value.isDouble())
        return std::nullopt;
    // Converted before the checks, so a value too small for a float, such as 1e-50, has become 0
    // and is refused. Quantities go through here as well as money.
    const float amount = float(value.toDouble());
    if (!std::isfinite(amount) || amount <= 0 || amount > MaxTutar)
        return std::nullopt;
    return amount;
}

// Accepts whole JSON numbers only: 3.0 gives 3, while 3.5 and the text "3" give nothing. The bound
// of two thousand million keeps the cast inside an int. Negative numbers pass, so callers check
// their own range.
std::optional<int> tamsayiOku(const QJsonObject &args, const QString &name)
{
    const QJsonValue value = args.value(name);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 2'000'000'000.0)
        return std::nullopt;
    return int(number);
}

} // namespace

SimulatedRegister::SimulatedRegister(
    const QString &journalPath, const QHash<int, QString> &cashiers, const QString &terminalNo)
    : m_journalPath(journalPath)
    , m_journal(journalPath)
    , m_cashiers(cashiers)
    , m_terminalNo(terminalNo)
{
}

// Replays the whole journal before opening it for appending. An unreadable or invalid line stops
// the start with its line number, and the file is left as it was. A missing file is no error:
// nothing is replayed and the append creates it.
bool SimulatedRegister::openJournal(QString *error)
{
    QFile existing(m_journalPath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = u"%1 okunamadı: %2"_s.arg(m_journalPath, existing.errorString());
            return false;
        }
        int lineNo = 0;
        while (!existing.atEnd()) {
            // Counted before blank lines are skipped, so the number in a message matches the one
            // an editor shows.
            ++lineNo;
            const QByteArray line = existing.readLine().trimmed();
            if (line.isEmpty())
                continue;
            const QJsonDocument document = QJsonDocument::fromJson(line);
            if (!document.isObject()) {
                *error = u"%1, satır %2: geçerli bir JSON nesnesi değil"_s.arg(m_journalPath)
                             .arg(lineNo);
                return false;
            }
            if (const auto fault = replay(document.object())) {
                *error = u"%1, satır %2: %3"_s.arg(m_journalPath).arg(lineNo).arg(*fault);
                return false;
            }
        }
    }
    if (!m_journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = u"%1 yazılamıyor: %2"_s.arg(m_journalPath, m_journal.errorString());
        return false;
    }
    return true;
}

// Applies one journal line to the numbering and the day's sums. Returns nothing when the line was
// applied or has no bearing on them, and a message when it is invalid.
std::optional<QString> SimulatedRegister::replay(const QJsonObject &entry)
{
    const QString tur = entry.value(u"tur"_s).toString();
    // X reports and e-documents change no counters, so they are passed over.
    if (tur != u"ZRaporu"_s && tur != u"Fis"_s)
        return std::nullopt;
    const std::optional<int> zNo = tamsayiOku(entry, u"zNo"_s);
    if (!zNo || *zNo < 1 || *zNo > MaxZNo)
        return u"Z numarası 1 ile %1 arasında bir tamsayı olmalı"_s.arg(MaxZNo);
    if (tur == u"ZRaporu"_s) {
        // A Z report carries the number of the day it closed, and what follows belongs to the next
        // one. The maximum keeps the number from going backwards.
        m_sonZ = qMax(m_sonZ, *zNo);
        m_sonFisNo = 0;
        m_gun = {};
        return std::nullopt;
    }
    // Receipts are written with the number of the open day, m_sonZ + 1. After Z report 4 only
    // receipts marked 5 or higher can count.
    if (*zNo <= m_sonZ)
        return std::nullopt;
    const std::optional<int> fisNo = tamsayiOku(entry, u"fisNo"_s);
    if (!fisNo || *fisNo < 1 || *fisNo > MaxFisNo)
        return u"fiş numarası 1 ile %1 arasında bir tamsayı olmalı"_s.arg(MaxFisNo);
    m_sonFisNo = qMax(m_sonFisNo, *fisNo);
    // A void receipt has used up its number, raised just above, but adds no money to the day.
    if (entry.value(u"durum"_s).toString() != u"Kapandi"_s) {
        ++m_gun.iptalSayisi;
        return std::nullopt;
    }
    // Amounts in kuruş, each within what one receipt may hold, so the day's sums cannot
    // overflow.
    const auto kurus = [](const QJsonValue &value) -> std::optional<qint64> {
        const double lira = value.toDouble(-1);
        if (!value.isDouble() || !std::isfinite(lira) || lira < 0 || lira > MaxTutar)
            return std::nullopt;
        // Rounded, not cut: 19.99 * 100 is slightly below 1999 as a double and would otherwise
        // lose a kuruş.
        return std::llround(lira * 100);
    };
    const auto toplam = kurus(entry.value(u"toplam"_s));
    const auto paraUstu = kurus(entry.value(u"paraUstu"_s));
    if (!toplam || !paraUstu)
        return u"fiş toplamı ve para üstü 0 ile %1 TL arasında olmalı"_s.arg(MaxTutar, 0, 'f', 0);
    // Summed in a copy that replaces the day only at the end, so a bad payment does not leave half
    // a receipt counted.
    Gun gun = m_gun;
    ++gun.fisSayisi;
    gun.toplam += *toplam;
    gun.paraUstu += *paraUstu;
    for (const QJsonValue &o : entry.value(u"odemeler"_s).toArray()) {
        const int tip = o[u"tip"_s].toInt(-1);
        const auto tutar = kurus(o[u"tutar"_s]);
        // The type becomes an array index, so it is checked before use; a missing one reads as -1.
        if (tip < 0 || tip >= 3 || !tutar)
            return u"ödeme tipi 0, 1 veya 2, tutarı 0 ile %1 TL arasında olmalı"_s.arg(
                MaxTutar, 0, 'f', 0);
        gun.odemeler[tip] += *tutar;
    }
    m_gun = gun;
    return std::nullopt;
}

// Runs one request for a connection. Baglan comes first, as it is the only operation open to a
// connection that has not registered; an unknown operation is reported as such even before that.
SimulatedRegister::Answer SimulatedRegister::handle(
    int connection, const QString &op, const QJsonObject &args)
{
    if (op == u"Baglan"_s)
        return baglan(connection, args);
    static const QStringList known
        = {u"BaglantiDurumu"_s, u"KasiyerGiris"_s, u"DurumKontrol"_s, u"FisBaslat"_s, u"SatisYap"_s,
            u"FisiKapat"_s, u"FisiIptalEt"_s, u"Odeme"_s, u"XRaporu"_s, u"ZRaporu"_s, u"EBelge"_s};
    if (!known.contains(op))
        return hata(BilinmeyenIslem, u"Bilinmeyen işlem: %1"_s.arg(op));
    if (!m_baglananlar.contains(connection))
        return hata(BaglanYapilmadi, u"Önce yazarkasaya bağlanılmalı (Baglan)."_s);

    if (op == u"BaglantiDurumu"_s)
        return basarili(u"Bağlı"_s);
    if (op == u"KasiyerGiris"_s)
        return kasiyerGiris(args);
    if (op == u"DurumKontrol"_s)
        return durumKontrol();
    if (op == u"FisBaslat"_s)
        return fisBaslat(connection);
    if (op == u"SatisYap"_s)
        return satisYap(connection, args);
    if (op == u"Odeme"_s)
        return odeme(connection, args);
    if (op == u"FisiKapat"_s)
        return fisiKapat(connection);
    if (op == u"FisiIptalEt"_s)
        return fisiIptalEt(connection, u"Kasiyer iptal etti"_s);
    if (op == u"XRaporu"_s || op == u"ZRaporu"_s)
        return rapor(connection, op);
    // What remains of the known list is EBelge. A name added to that list without its own branch
    // above would be run as an e-document.
    return eBelge(connection, args);
}

// Voids whoever's receipt is open, passing its owner's number so that the ownership check in
// fisiIptalEt lets it through. Does nothing without a receipt.
void SimulatedRegister::voidOpenReceipt(const QString &neden)
{
    if (m_fis)
        fisiIptalEt(m_fis->sahibi, neden);
}

// Forgets the connection and voids its receipt, which would otherwise block every later one. A
// receipt of another connection stays open, and the cashier stays logged in because the login
// belongs to the register, not to a connection.
void SimulatedRegister::connectionClosed(int connection)
{
    m_baglananlar.remove(connection);
    if (m_fis && m_fis->sahibi == connection)
        fisiIptalEt(connection, u"Bağlantı koptu"_s);
}

// Registers the connection with its terminal number; a repeated call replaces the number. The
// address and port are only checked for form. An empty m_terminalNo accepts every terminal.
SimulatedRegister::Answer SimulatedRegister::baglan(int connection, const QJsonObject &args)
{
    const std::optional<int> port = tamsayiOku(args, u"Port"_s);
    if (!args.value(u"IpAdres"_s).isString() || !port || *port < 1 || *port > 65535
        || !args.value(u"TerminalNo"_s).isString())
        return hata(HataliParametre,
            u"Bağlantı bilgileri eksik veya hatalı: IpAdres (metin), Port (1-65535) ve "
            "TerminalNo (metin) gönderilmeli."_s);
    const QString terminalNo = args.value(u"TerminalNo"_s).toString();
    if (!m_terminalNo.isEmpty() && terminalNo != m_terminalNo)
        return hata(TerminalUyusmuyor,
            u"Terminal numarası uyuşmuyor: \"%1\" (yazarkasa: \"%2\")."_s.arg(
                terminalNo, m_terminalNo));
    m_baglananlar.insert(connection, terminalNo);
    // m_sonZ is the last day closed, so the open day is one higher here and wherever a Z number is
    // shown or written.
    return basarili(
        u"Yazarkasaya bağlanıldı. Terminal: %1, Z No: %2"_s.arg(terminalNo).arg(m_sonZ + 1));
}

SimulatedRegister::Answer SimulatedRegister::kasiyerGiris(const QJsonObject &args)
{
    // The open receipt already carries the cashier who began it.
    if (m_fis)
        return hata(AcikFisVar, u"Açık fiş varken kasiyer değiştirilemez."_s);
    const std::optional<int> kod = tamsayiOku(args, u"KasiyerKodu"_s);
    if (!kod || !args.value(u"Sifresi"_s).isString())
        return hata(HataliParametre, u"Kasiyer kodu ve şifresi gönderilmedi."_s);
    const auto cashier = m_cashiers.constFind(*kod);
    if (cashier == m_cashiers.cend() || *cashier != args.value(u"Sifresi"_s).toString()) {
        // A wrong code or password also logs out the previous cashier, so FisBaslat is refused
        // until a login succeeds. A request lacking the fields, refused above, leaves the login
        // alone.
        m_kasiyer.reset();
        return hata(KasiyerHatali, u"Kasiyer kodu veya şifresi hatalı."_s);
    }
    m_kasiyer = *kod;
    return basarili(u"Kasiyer %1 giriş yaptı."_s.arg(*kod));
}

SimulatedRegister::Answer SimulatedRegister::durumKontrol() const
{
    Answer answer = basarili(
        u"Z No: %1, Kasiyer: %2, Açık fiş: %3, Günün fiş sayısı: %4, Toplam: %5"_s.arg(m_sonZ + 1)
            .arg(m_kasiyer ? QString::number(*m_kasiyer) : u"yok"_s)
            .arg(m_fis ? u"var"_s : u"yok"_s)
            .arg(m_gun.fisSayisi)
            .arg(para(m_gun.toplam)));
    // The same state as fields, which the server merges into its reply. SonFisNo also moves for
    // void receipts, while GununFisSayisi counts only closed ones; together they tell a client
    // that missed an answer what became of its receipt.
    answer.ek = {{u"ZNo"_s, m_sonZ + 1}, {u"GununFisSayisi"_s, m_gun.fisSayisi},
        {u"AcikFis"_s, m_fis.has_value()}, {u"SonFisNo"_s, m_sonFisNo}};
    return answer;
}

SimulatedRegister::Answer SimulatedRegister::fisBaslat(int connection)
{
    if (!m_kasiyer)
        return hata(KasiyerYok, u"Kasiyer girişi yapılmamış."_s);
    if (m_fis)
        return hata(AcikFisVar, u"Açık fiş var; önce kapatılmalı veya iptal edilmeli."_s);
    if (m_sonFisNo >= MaxFisNo)
        return hata(MaliHafizaDolu, u"Günün fiş sayısı doldu; Z raporu alınmalı."_s);
    // The number is taken at the start and a void does not give it back. Terminal and cashier are
    // copied into the receipt, so its journal entry does not depend on the connection still being
    // registered.
    m_fis = Fis {connection, m_baglananlar.value(connection), ++m_sonFisNo, *m_kasiyer,
        QDateTime::currentDateTime(), {}, {}};
    return basarili(u"Fiş başladı. Fiş No: %1"_s.arg(m_fis->fisNo));
}

// Empty when the connection may work on the open receipt, otherwise the refusal for the caller to
// return unchanged.
std::optional<SimulatedRegister::Answer> SimulatedRegister::fisKontrol(int connection) const
{
    if (!m_fis)
        return hata(FisYok, u"Açık fiş yok."_s);
    if (m_fis->sahibi != connection)
        return hata(FisBaskaBaglantida, u"Açık fiş başka bir bağlantıya ait."_s);
    return std::nullopt;
}

SimulatedRegister::Answer SimulatedRegister::satisYap(int connection, const QJsonObject &args)
{
    if (auto refusal = fisKontrol(connection))
        return *refusal;
    // Fixing the lines at the first payment means the amount still due can only fall.
    if (!m_fis->odemeler.isEmpty())
        return hata(OdemeBasladi, u"Ödeme başladıktan sonra satış yapılamaz."_s);
    const std::optional<int> plu = tamsayiOku(args, u"plu"_s);
    if (!plu || *plu < 1)
        return hata(HataliParametre, u"Geçersiz PLU."_s);
    const std::optional<float> adet = tutarOku(args, u"adet"_s);
    const std::optional<float> fiyat = tutarOku(args, u"fiyat"_s);
    if (!adet || !fiyat)
        return hata(GecersizTutar, u"Geçersiz adet veya fiyat."_s);
    // Multiplied as doubles and rounded once to kuruş: 3 at 23.1 gives 6930, the float's tiny
    // excess disappearing. A product under half a kuruş rounds to 0 and is refused below.
    const qint64 tutar = std::llround(double(*adet) * double(*fiyat) * 100);
    if (tutar <= 0 || tutar > MaxTutar * 100)
        return hata(GecersizTutar, u"Geçersiz satır tutarı."_s);
    // Tested before the line is appended, so a refused line leaves the receipt as it was.
    if (m_fis->toplam + tutar > MaxFisToplamKurus)
        return hata(
            GecersizTutar, u"Fiş toplamı %1 sınırını aşıyor."_s.arg(para(MaxFisToplamKurus)));
    m_fis->satirlar.append({*plu, *adet, *fiyat, tutar});
    m_fis->toplam += tutar;
    return basarili(u"PLU %1: %2"_s.arg(*plu).arg(para(tutar)));
}

SimulatedRegister::Answer SimulatedRegister::odeme(int connection, const QJsonObject &args)
{
    if (auto refusal = fisKontrol(connection))
        return *refusal;
    if (m_fis->satirlar.isEmpty())
        return hata(FisBos, u"Fişte satış yok."_s);
    const std::optional<int> tip = tamsayiOku(args, u"OdemeTipi"_s);
    if (!tip || *tip < 0 || *tip > 2)
        return hata(GecersizOdemeTipi, u"Geçersiz ödeme tipi."_s);
    const std::optional<float> tutar = tutarOku(args, u"Tutar"_s);
    if (!tutar)
        return hata(GecersizTutar, u"Geçersiz ödeme tutarı."_s);
    const qint64 kurus = std::llround(double(*tutar) * 100);
    // For a total of 6930, a card payment of 7000 is refused but cash of 10000 is taken whole. The
    // remainder is then -3070, reported as change of 30,70, and further payments are refused.
    const qint64 kalan = m_fis->toplam - m_fis->odenen;
    if (kalan <= 0)
        return hata(OdemeKalaniAsiyor, u"Fişin ödemesi tamamlandı."_s);
    // Only cash can be given back as change.
    if (*tip != 0 && kurus > kalan)
        return hata(OdemeKalaniAsiyor,
            u"%1 ödemesi kalan tutarı (%2) aşamaz."_s.arg(OdemeTipleri[*tip], para(kalan)));
    m_fis->odemeler.append({*tip, kurus});
    m_fis->odenen += kurus;
    const qint64 yeniKalan = m_fis->toplam - m_fis->odenen;
    return basarili(yeniKalan > 0
            ? u"%1: %2, Kalan: %3"_s.arg(OdemeTipleri[*tip], para(kurus), para(yeniKalan))
            : u"%1: %2, Para üstü: %3"_s.arg(OdemeTipleri[*tip], para(kurus), para(-yeniKalan)));
}

SimulatedRegister::Answer SimulatedRegister::fisiKapat(int connection)
{
    if (auto refusal = fisKontrol(connection))
        return *refusal;
    if (m_fis->satirlar.isEmpty())
        return hata(FisBos, u"Fişte satış yok; fiş iptal edilmeli."_s);
    if (m_fis->odenen < m_fis->toplam)
        return hata(OdemeYetersiz,
            u"Ödemeler fiş toplamını karşılamıyor. Toplam: %1, Kalan: %2"_s.arg(
                para(m_fis->toplam), para(m_fis->toplam - m_fis->odenen)));

    // Copied before the reset, because everything below still reads it after the register has
    // become free for the next receipt.
    const Fis fis = *m_fis;
    m_fis.reset();
    // Cannot be negative, since an underpaid receipt was refused above.
    const qint64 paraUstu = fis.odenen - fis.toplam;
    QJsonArray odemeler;
    for (const Odeme &o : fis.odemeler) {
        odemeler.append(QJsonObject {{u"tip"_s, o.tip}, {u"tutar"_s, lira(o.tutar)}});
        // Counts what was handed over, change included; gunOzeti takes the change off the cash
        // again.
        m_gun.odemeler[o.tip] += o.tutar;
    }
    ++m_gun.fisSayisi;
    m_gun.toplam += fis.toplam;
    m_gun.paraUstu += paraUstu;
    // replay reads tur, durum, zNo, fisNo, toplam, paraUstu and the tip and tutar of each payment
    // from this entry. Renaming one of them here alone would break the next start.
    journal({{u"tur"_s, u"Fis"_s}, {u"durum"_s, u"Kapandi"_s}, {u"zNo"_s, m_sonZ + 1},
        {u"fisNo"_s, fis.fisNo}, {u"terminal"_s, fis.terminal}, {u"kasiyer"_s, fis.kasiyer},
        {u"baslangic"_s, fis.baslangic.toString(Qt::ISODate)},
        {u"zaman"_s, QDateTime::currentDateTime().toString(Qt::ISODate)},
        {u"satirlar"_s, satirlarJson(fis)}, {u"odemeler"_s, odemeler},
        {u"toplam"_s, lira(fis.toplam)}, {u"odenen"_s, lira(fis.odenen)},
        {u"paraUstu"_s, lira(paraUstu)}});
    return basarili(u"Fiş kapandı. Fiş No: %1, Toplam: %2, Para üstü: %3"_s.arg(fis.fisNo).arg(
        para(fis.toplam), para(paraUstu)));
}

// Ends the open receipt without a sale: only the count of voids grows, and payments already made
// are left out of the day. The cashier's request, a lost connection and voidOpenReceipt all come
// through here, told apart by the reason in the journal.
SimulatedRegister::Answer SimulatedRegister::fisiIptalEt(int connection, const QString &neden)
{
    if (auto refusal = fisKontrol(connection))
        return *refusal;
    const Fis fis = *m_fis;
    m_fis.reset();
    ++m_gun.iptalSayisi;
    journal({{u"tur"_s, u"Fis"_s}, {u"durum"_s, u"Iptal"_s}, {u"neden"_s, neden},
        {u"zNo"_s, m_sonZ + 1}, {u"fisNo"_s, fis.fisNo}, {u"terminal"_s, fis.terminal},
        {u"kasiyer"_s, fis.kasiyer}, {u"baslangic"_s, fis.baslangic.toString(Qt::ISODate)},
        {u"zaman"_s, QDateTime::currentDateTime().toString(Qt::ISODate)},
        {u"satirlar"_s, satirlarJson(fis)}, {u"toplam"_s, lira(fis.toplam)}});
    return basarili(u"Fiş iptal edildi. Fiş No: %1"_s.arg(fis.fisNo));
}

QJsonArray SimulatedRegister::satirlarJson(const Fis &fis)
{
    QJsonArray satirlar;
    for (const Satir &s : fis.satirlar)
        satirlar.append(QJsonObject {{u"plu"_s, s.plu}, {u"adet"_s, kisa(s.adet)},
            {u"fiyat"_s, kisa(s.fiyat)}, {u"tutar"_s, lira(s.tutar)}});
    return satirlar;
}

QJsonObject SimulatedRegister::gunOzeti() const
{
    return {{u"zNo"_s, m_sonZ + 1}, {u"fisSayisi"_s, m_gun.fisSayisi},
        {u"iptalSayisi"_s, m_gun.iptalSayisi}, {u"toplam"_s, lira(m_gun.toplam)},
        {u"nakit"_s, lira(m_gun.odemeler[0] - m_gun.paraUstu)},
        {u"krediKarti"_s, lira(m_gun.odemeler[1])}, {u"acikHesap"_s, lira(m_gun.odemeler[2])}};
}

// Makes both reports from the same figures; an X report changes nothing, while a Z report ends the
// day. An open receipt blocks both, as its outcome is not yet in the sums.
SimulatedRegister::Answer SimulatedRegister::rapor(int connection, const QString &tur)
{
    if (!m_kasiyer)
        return hata(KasiyerYok, u"Kasiyer girişi yapılmamış."_s);
    if (m_fis)
        return hata(AcikFisVar, u"Açık fiş varken rapor alınamaz."_s);
    if (tur == u"ZRaporu"_s && m_sonZ >= MaxZNo)
        return hata(MaliHafizaDolu, u"Mali hafıza dolu: %1 Z raporu alınmış."_s.arg(MaxZNo));
    QJsonObject entry = gunOzeti();
    entry.insert(u"tur"_s, tur);
    entry.insert(u"terminal"_s, m_baglananlar.value(connection));
    entry.insert(u"kasiyer"_s, *m_kasiyer);
    entry.insert(u"zaman"_s, QDateTime::currentDateTime().toString(Qt::ISODate));
    journal(entry);
    // Entry and summary are both built before the counters move, so they show the day being
    // reported.
    const QString ozet = u"Z No: %1, Fiş sayısı: %2, Toplam: %3"_s.arg(m_sonZ + 1)
                             .arg(m_gun.fisSayisi)
                             .arg(para(m_gun.toplam));
    if (tur == u"XRaporu"_s)
        return basarili(u"X Raporu alındı. "_s + ozet);
    // The same three steps replay takes for a Z entry; they must stay alike, or a restart would
    // give another state than the running register had.
    ++m_sonZ;
    m_sonFisNo = 0;
    m_gun = {};
    return basarili(u"Z Raporu alındı, gün kapandı. "_s + ozet);
}

// Writes a document to the journal only. It takes no receipt number and leaves the day's sums
// alone.
SimulatedRegister::Answer SimulatedRegister::eBelge(int connection, const QJsonObject &args)
{
    if (!m_kasiyer)
        return hata(KasiyerYok, u"Kasiyer girişi yapılmamış."_s);
    if (m_fis)
        return hata(AcikFisVar, u"Açık fiş varken e-belge yazılamaz."_s);
    const std::optional<int> docType = tamsayiOku(args, u"docType"_s);
    if (!docType || !args.value(u"text"_s).isString())
        return hata(HataliParametre, u"Belge tipi ve metni gönderilmedi."_s);
    journal({{u"tur"_s, u"EBelge"_s}, {u"zNo"_s, m_sonZ + 1},
        {u"terminal"_s, m_baglananlar.value(connection)}, {u"kasiyer"_s, *m_kasiyer},
        {u"zaman"_s, QDateTime::currentDateTime().toString(Qt::ISODate)}, {u"docType"_s, *docType},
        {u"text"_s, args.value(u"text"_s).toString()}});
    return basarili(u"E-belge yazıldı."_s);
}

// One compact object per line is the form openJournal reads back. The flush after each entry
// passes it to the system at once, so it does not wait in the program's buffer and get lost if the
// process is killed.
void SimulatedRegister::journal(const QJsonObject &entry)
{
    m_journal.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    m_journal.flush();
}
