/*
 * Runs the card and ticket finder on two lists, tKart2 and tBilet2. The search methods and
 * filtreDegisti() turn input into SQL conditions and hand them to one of the lists, and the
 * getters read the row that has the focus there. Both lists carry the same restriction to the
 * user's own sales, which depends on a setting in the shared MainState. The filter row's path is
 * filtreDegisti(), GridFilterSql() and then Filitrele(), with the chosen list and the condition
 * text kept in members between the steps.
 */
#include "finder/KartBul.h"

#include "app/MainState.h"
#include "booth/CanliKartNumarasi.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/SqlText.h"
#include "finder/GridFilterSql.h"

using namespace Qt::StringLiterals;

namespace {

FinderList::Definition kartListesi()
{
    return {u"tKart2"_s, u"VW_TOURCARDLIST"_s, u"RESID DESC"_s,
        {u"NAME"_s, u"SURNAME"_s, u"RESID"_s, u"PNR"_s, u"SORTORDER"_s, u"TOURNAME"_s, u"CARDNO"_s,
            u"PHONE"_s, u"BIRTHDATE"_s, u"EMAIL"_s, u"GUESTID"_s, u"OPERATIONID"_s, u"CREATORID"_s,
            u"IDNO"_s, u"TYPE"_s, u"VALIDEND"_s, u"CREATION_DATE"_s},
        {u"ISDISABLED"_s, u"BLACKLIST"_s}};
}

FinderList::Definition biletListesi()
{
    // RESID alone would leave the tickets of one reservation in no fixed order, so SERINO follows
    // as second key.
    return {u"tBilet2"_s, u"VW_TOURTICKETLIST"_s, u"RESID DESC, SERINO"_s,
        {u"RESID"_s, u"PNR"_s, u"SERINO"_s, u"VALIDEND"_s, u"TOURNAME"_s, u"NAME"_s, u"SURNAME"_s,
            u"TYPE"_s, u"EMAIL"_s, u"PHONE"_s, u"ISDISABLED"_s, u"TURNIKE"_s, u"GECISZAMANI"_s,
            u"SALECHANNEL"_s, u"CREATION_DATE"_s, u"MCARDNO"_s, u"PROMOCODE"_s},
        {u"ISDISABLED"_s}};
}

} // namespace

KartBul::KartBul(MainState &state)
    : tKart2(kartListesi())
    , tBilet2(biletListesi())
    , m_state(state)
{
    // A function and not a finished text, so the setting and the user are read whenever it is
    // called. For user 7 it gives CREATORID=7, or an empty text without the restriction. It
    // captures this, so it must not be called after the KartBul is gone.
    const auto sube = [this] {
        return yalnizKendiSatislari() ? u"CREATORID="_s + QString::number(m_state.FUserId)
                                      : QString();
    };
    tKart2.subeKosulu = sube;
    tBilet2.subeKosulu = sube;
    tKart2.setConnections(m_state.connections.DB, &m_state.connections.read);
    tBilet2.setConnections(m_state.connections.DB, &m_state.connections.read);
}

bool KartBul::yalnizKendiSatislari() const
{
    // Only the exact text "0" lifts the restriction; every other value keeps it.
    return m_state.FNeskUrunFarkli != u"0"_s;
}

void KartBul::FormShow()
{
    for (FinderList *list : {&tKart2, &tBilet2})
        list->reopen();
}

// The search boxes take what was typed or read without the blanks around it, and match it
// without regard to case, as the park's server does.
QString KartBul::aramaKosulu(const QString &column, const QString &typed) const
{
    const SqlDialect dialect = m_state.connections.DB.dialect();
    return dialect.caseless(column) + u" ="_s + QuotedStr(dialect.caselessValue(typed));
}

void KartBul::KartAra(const QString &kartNo)
{
    MetinGirdisi::denetle(u"Aranacak Kart No"_s, kartNo);
    const QString aranan = CanliKartNumarasi::duzenle(kartNo);
    // Emptiness is tested after duzenle(), so input of which nothing remains gives an empty
    // condition and not a search for CARDNO = ''.
    tKart2.ara(aranan.isEmpty() ? QString() : aramaKosulu(u"CARDNO"_s, aranan));
}

void KartBul::BiletAra(const QString &pnr)
{
    // The caption speaks of a ticket number, but the search compares the PNR column and not
    // SERINO.
    MetinGirdisi::denetle(u"Aranacak Bilet No"_s, pnr);
    const QString aranan = pnr.trimmed();
    tBilet2.ara(aranan.isEmpty() ? QString() : aramaKosulu(u"PNR"_s, aranan));
}

void KartBul::GridFilterTCKNo(const QString &tcNo)
{
    // The sale takes the earlier card it finds over: a read that decides a write.
    tKart2.araAnaSunucuda(u"IDNO = "_s + QuotedStr(tcNo.trimmed()));
}

// Has to set SetGridView first, because Filitrele() picks the list by it. If the translation
// throws, FGridFilter keeps its former text and the list is not queried; if the query throws, the
// new text is already in place. Inactive criteria clear the filter.
bool KartBul::filtreDegisti(Liste which, const FilterList &criteria, bool active)
{
    SetGridView = which;
    try {
        FGridFilter = active ? GridFilterSql(criteria, m_state.connections.DB.dialect(), bugun())
                             : QString();
    } catch (const NeskError &e) {
        m_state.prompt.message(e.text());
        return false;
    }
    try {
        Filitrele();
    } catch (const NeskError &e) {
        m_state.prompt.message(e.text());
        return false;
    }
    return true;
}

void KartBul::Filitrele()
{
    WaitCursor wait(m_state.prompt);
    liste(SetGridView).filitrele(FGridFilter);
}

FilterCondition KartBul::PNRKosulu(const QString &pnr)
{
    // "Equal" on a text column becomes a prefix match in GridFilterSql(), so AB12 also finds
    // AB123.
    return {u"PNR"_s, ColumnKind::Text, FilterOperator::Equal, {pnr}, u"PNR = "_s + pnr};
}

FilterCondition KartBul::islemlerimKosulu() const
{
    return {u"CREATORID"_s, ColumnKind::Integer, FilterOperator::Equal, {m_state.FUserId},
        u"UserId = "_s + QString::number(m_state.FUserId)};
}

bool KartBul::KanalYetkiKontrol()
{
    // Only channel "4" needs the authority; any other value, NULL included, passes without a
    // check.
    if (tBilet2.odakDegeri(u"SALECHANNEL"_s).toString() != u"4"_s
        || m_state.gates.allows(AuthorityGates::Gate::FinderChannel4, m_state.FAdminLevel))
        return true;
    m_state.prompt.message(AuthorityGates::refusal(AuthorityGates::Gate::FinderChannel4));
    return false;
}

qint64 KartBul::tamSayi(const FinderList &list, const QString &field)
{
    const QVariant v = list.odakDegeri(field);
    bool ok = false;
    // Braces around the value are removed before parsing, so {123} gives 123. NULL or other text
    // throws, with list, field and value in the message, so no caller goes on with a made-up id.
    const qint64 n = v.toString().remove(u'{').remove(u'}').toLongLong(&ok);
    if (v.isNull() || !ok)
        throw NeskError(
            u"%1.%2 bir tam sayı değil: '%3'"_s.arg(list.set.name(), field, v.toString()));
    return n;
}

// Does not throw, unlike tamSayi(): a NULL value comes back as an empty string, which callers have
// to expect.
QString KartBul::parantezsiz(const FinderList &list, const QString &field)
{
    return list.odakDegeri(field).toString().remove(u'{').remove(u'}');
}

qint64 KartBul::GetKartID() const
{
    return tamSayi(tKart2, u"ID"_s);
}
qint64 KartBul::GetKartResID() const
{
    return tamSayi(tKart2, u"RESID"_s);
}
QString KartBul::GetKartTCNo() const
{
    return tKart2.odakDegeri(u"IDNO"_s).toString();
}
QString KartBul::GetKartUID() const
{
    return parantezsiz(tKart2, u"UID"_s);
}
QString KartBul::GetKartPNR() const
{
    return parantezsiz(tKart2, u"PNR"_s);
}
// The ticket getters follow the focus of tBilet2 and the card getters that of tKart2, so the two
// groups can speak of different reservations.
qint64 KartBul::GetBiletID() const
{
    return tamSayi(tBilet2, u"ID"_s);
}
qint64 KartBul::GetBiletResID() const
{
    return tamSayi(tBilet2, u"RESID"_s);
}
qint64 KartBul::GetBiletOperationID() const
{
    return tamSayi(tBilet2, u"OPERATIONID"_s);
}
QString KartBul::GetBiletUID() const
{
    return parantezsiz(tBilet2, u"UID"_s);
}
QString KartBul::GetBiletPNR() const
{
    return parantezsiz(tBilet2, u"PNR"_s);
}

qint64 KartBul::GetGuestID() const
{
    // A card without a guest is an accepted case here: NULL or unreadable text gives 0, where
    // tamSayi() would throw.
    bool ok = false;
    const qint64 id = tKart2.odakDegeri(u"GUESTID"_s).toString().toLongLong(&ok);
    return ok ? id : 0;
}
