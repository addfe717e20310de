/*
 * Shows the ticket and card records as two tabs of panels, rebuilt from the records rather than
 * updated in place. Text typed into a box goes through the table models' setData; pictures and
 * labels act on a double-click, which eventFilter tells apart by properties set while the panel
 * was built. Record actions and a new national id run through calistir, which reports a NeskError
 * and queues one rebuild. The rebuild waits for the event loop because it deletes the panel whose
 * handler may still be running. Card reading and renewal leave the page as signals.
 */
#include "tickets/ui/BiletlemeSayfasi.h"

#include "data/NeskError.h"
#include "data/Prompt.h"
#include "tickets/BiletKartKayitlari.h"
#include "tickets/TBiletModel.h"
#include "tickets/TKartModel.h"
#include "tickets/ui/DogumTarihiEdit.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int PanelYuksekligi = 150;
constexpr int ResimGenisligi = 96;

QLabel *baslik(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel *deger(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A box of a holder's panel; its caption is what a screen reader says (several boxes share one
// heading on the panel, so the heading cannot be their label's buddy).
QLineEdit *kutu(QWidget *parent, const QString &name, const QString &caption, const QString &text,
    int maxLength)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAccessibleName(caption);
    edit->setMaxLength(maxLength);
    return edit;
}

// A missing or invalid date gives an empty text, so the label stays blank.
QString tarihMetni(const QVariant &value)
{
    const QDate date = value.toDate();
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

// A drawn picture for the panels: the photo, or a grey frame with a text when there is none.
QPixmap resimKutusu(const QByteArray &bytes, const QSize &size)
{
    QPixmap pixmap;
    // Bytes that cannot be decoded fall through to the grey frame, as missing ones do. The aspect
    // ratio is kept, so a photo may come out smaller than the size asked for in one direction.
    if (!bytes.isEmpty() && pixmap.loadFromData(bytes))
        return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap bos(size);
    bos.fill(QColor(0xe8, 0xeb, 0xef));
    QPainter p(&bos);
    p.setPen(QColor(0x8a, 0x94, 0xa0));
    // A one-pixel outline is drawn one pixel beyond the width and height of its rectangle; the
    // shrink keeps the right and bottom edges inside the picture.
    p.drawRect(bos.rect().adjusted(0, 0, -1, -1));
    p.drawText(bos.rect(), Qt::AlignCenter, u"Fotoğraf"_s);
    return bos;
}

QPixmap miktarResmi(bool arti)
{
    QPixmap pixmap(28, 28);
    // A new pixmap has undefined content, so it is cleared before the circle is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(arti ? QColor(0x2e, 0x8b, 0x3a) : QColor(0xc0, 0x39, 0x2b));
    p.setPen(Qt::NoPen);
    p.drawEllipse(pixmap.rect().adjusted(1, 1, -1, -1));
    p.setPen(QPen(Qt::white, 3));
    // Both pictures get the horizontal stroke; the vertical one turns the minus into a plus.
    p.drawLine(8, 14, 20, 14);
    if (arti)
        p.drawLine(14, 8, 14, 20);
    return pixmap;
}

} // namespace

BiletlemeSayfasi::BiletlemeSayfasi(BiletKartKayitlari &kayitlar, Prompt &prompt, QWidget *parent)
    : QWidget(parent)
    , m_kayitlar(kayitlar)
    , m_prompt(prompt)
    , m_biletModel(new TBiletModel(kayitlar, this))
    , m_kartModel(new TKartModel(kayitlar, this))
    , m_sekmeler(new QTabWidget(this))
    , m_tsBiletler(new QWidget(this))
    , m_tsKartlar(new QWidget(this))
    , m_biletler(new QScrollArea(m_tsBiletler))
    , m_kartlar(new QScrollArea(m_tsKartlar))
{
    setObjectName(u"BiletlemeSayfasi"_s);
    // A tab that is not shown has no place in the tab control; the page keeps it (hidden) so
    // that it goes with the page.
    m_tsBiletler->hide();
    m_tsKartlar->hide();
    m_sekmeler->setObjectName(u"pcBiletKart"_s);
    m_tsBiletler->setObjectName(u"tsBiletler"_s);
    m_tsKartlar->setObjectName(u"tsKartlar"_s);
    m_biletler->setObjectName(u"grdBilet"_s);
    m_kartlar->setObjectName(u"grdKart"_s);
    for (auto [tab, area] :
        {std::pair {m_tsBiletler, m_biletler}, std::pair {m_tsKartlar, m_kartlar}}) {
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        // The body follows the width of the view, so the panels fit without a horizontal scroll
        // bar.
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(area);
    }
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_sekmeler);
    // "Tasarla" and the next rebuild follow the tab the cashier is looking at.
    connect(m_sekmeler, &QTabWidget::currentChanged, this,
        [this] { m_kayitlar.aktifSekme = m_sekmeler->currentWidget() == m_tsKartlar ? 1 : 0; });
    // The first build can run directly, since no panel exists yet whose handler could be active.
    yenile();
}

// The rebuild is queued after a failure too, so the panels show what the records hold by then, not
// what was typed. Exceptions other than NeskError pass through, and then no rebuild is queued.
void BiletlemeSayfasi::calistir(const std::function<void()> &action)
{
    try {
        action();
    } catch (const NeskError &e) {
        m_prompt.error(e.text());
    }
    yenileSonra();
}

void BiletlemeSayfasi::yenileSonra()
{
    if (m_yenilemeBekliyor)
        return;
    m_yenilemeBekliyor = true;
    // With the page as context the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a request made while it runs, or by a receiver of
        // degisti, queues another one instead of being lost.
        m_yenilemeBekliyor = false;
        yenile();
        emit degisti();
    });
}

void BiletlemeSayfasi::kartKutusunaOdaklan(int kartRow, const QString &kutu)
{
    QTimer::singleShot(0, this, [this, kartRow, kutu] {
        // The panels were added to their body in row order, so a position in this list is the
        // card's row. A row that the rebuild has removed falls outside it and is ignored.
        const QList<QWidget *> paneller = m_kartlar->findChildren<QWidget *>(u"pnlKart"_s);
        if (kartRow < 0 || kartRow >= paneller.size())
            return;
        // An unknown box name leaves both tab and focus alone. The tab comes to the front first,
        // because a box on a hidden tab cannot show the focus.
        if (QWidget *hedef = paneller.at(kartRow)->findChild<QWidget *>(kutu)) {
            m_sekmeler->setCurrentWidget(m_tsKartlar);
            hedef->setFocus();
        }
    });
}

void BiletlemeSayfasi::yenile()
{
    // The models are refreshed before the panels are built, since the panels take their number
    // from rowCount and read some cells through the models.
    m_biletModel->yenile();
    m_kartModel->yenile();
    doldur(m_biletler, m_biletModel->rowCount(), false);
    doldur(m_kartlar, m_kartModel->rowCount(), true);

    // The tabs are laid out anew only when one comes or goes: that relayouts the whole page.
    const bool biletler = m_sekmeler->indexOf(m_tsBiletler) >= 0;
    const bool kartlar = m_sekmeler->indexOf(m_tsKartlar) >= 0;
    if (biletler != m_kayitlar.biletlerGorunur || kartlar != m_kayitlar.kartlarGorunur) {
        // clear leaves no current tab, and the currentChanged handler would then set aktifSekme to
        // 0. With aktifSekme at 1, a cashier on "Kartlar" would end up on "Biletler" after the
        // rebuild.
        const QSignalBlocker rebuilding(m_sekmeler);
        // clear takes the pages out without deleting them, so the same two widgets can be added
        // again.
        m_sekmeler->clear();
        if (m_kayitlar.biletlerGorunur)
            m_sekmeler->addTab(m_tsBiletler, u"Biletler"_s);
        if (m_kayitlar.kartlarGorunur)
            m_sekmeler->addTab(m_tsKartlar, u"Kartlar"_s);
    }
    // The card tab needs both aktifSekme 1 and a visible "Kartlar"; otherwise the ticket page is
    // asked for.
    m_sekmeler->setCurrentWidget(
        m_kayitlar.aktifSekme == 1 && m_kayitlar.kartlarGorunur ? m_tsKartlar : m_tsBiletler);
    m_sekmeler->setVisible(m_kayitlar.sayfaGorunur);
}

void BiletlemeSayfasi::doldur(QScrollArea *alan, int adet, bool kart)
{
    // The body has no parent until setWidget hands it to the scroll area, which owns it from then
    // on.
    auto *govde = new QWidget;
    auto *layout = new QVBoxLayout(govde);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    for (int row = 0; row < adet; ++row)
        layout->addWidget(kart ? kartPaneli(row) : biletPaneli(row));
    // The stretch takes the spare height, so a few panels stay together at the top.
    layout->addStretch(1);
    // takeWidget gives up ownership, so the old body and its panels have to be deleted here. On
    // the first call it returns null, which delete accepts.
    delete alan->takeWidget();
    alan->setWidget(govde);
}

// Labels and boxes are filled with the values of the moment. The handlers keep the row number and
// not the record, so a panel is good only until its row moves, and the rebuild replaces it.
QWidget *BiletlemeSayfasi::biletPaneli(int row)
{
    const TBiletKaydi &b = m_kayitlar.TBilet[row];
    auto *panel = new QFrame;
    panel->setObjectName(u"pnlBilet"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(PanelYuksekligi);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Button);
    auto *g = new QGridLayout(panel);

    // The limit of 100 is the one TBiletModel::yaz gives to metinYaz; the two belong together.
    auto *ad = kutu(panel, u"txtAD"_s, u"Ad"_s, b.AD, 100);
    auto *soyad = kutu(panel, u"txtSOYAD"_s, u"Soyad"_s, b.SOYAD, 100);
    for (QLineEdit *edit : {ad, soyad})
        edit->setReadOnly(m_kayitlar.kilitli());
    // editingFinished comes with Enter or when the box loses the focus, so names are written once
    // per edit and not per key.
    connect(ad, &QLineEdit::editingFinished, this, [this, row, ad] {
        m_biletModel->setData(m_biletModel->index(row, TBiletModel::AD), ad->text());
    });
    connect(soyad, &QLineEdit::editingFinished, this, [this, row, soyad] {
        m_biletModel->setData(m_biletModel->index(row, TBiletModel::SOYAD), soyad->text());
    });
    // Reads a cell as the model presents it; used for the sequence number, which is taken from no
    // record field here.
    const auto hucre = [this, row](int column) { return m_biletModel->index(row, column).data(); };
    g->addWidget(baslik(panel, u"Ad, Soyad"_s), 0, 0);
    g->addWidget(ad, 0, 1);
    g->addWidget(soyad, 0, 2);
    g->addWidget(baslik(panel, u"Kurum Adı"_s), 1, 0);
    g->addWidget(deger(panel, u"lblKURUMADI"_s, b.KURUMADI), 1, 1, 1, 2);
    g->addWidget(baslik(panel, u"Bilet Tipi/Fiyatı"_s), 2, 0);
    // In a Turkish locale a type "Tam" at 50 reads "Tam / 50,00"; without a type only "50,00" is
    // left.
    g->addWidget(deger(panel, u"lblBILETTIPI"_s,
                     (b.BILETTIPI.isEmpty() ? QString() : b.BILETTIPI + u" / "_s)
                         + QLocale().toString(b.FIYATI, 'f', 2)),
        2, 1, 1, 2);
    g->addWidget(baslik(panel, u"Geçerli :"_s), 3, 0);
    g->addWidget(
        deger(panel, u"lblGECERLILIK"_s, tarihMetni(hucre(TBiletModel::GECERLILIK))), 3, 1);
    g->addWidget(baslik(panel, u"PNR :"_s), 4, 0);
    g->addWidget(deger(panel, u"lblPNR"_s, b.ISLEMONYAKODU), 4, 1);
    auto *sira = deger(panel, u"lblSIRANO"_s, hucre(TBiletModel::SIRANO).toString());
    g->addWidget(sira, 4, 2, Qt::AlignRight);
    auto *resim = new QLabel(panel);
    resim->setObjectName(u"imgResim"_s);
    // The picture gets 96 by 126 pixels, the panel height of 150 less 24.
    resim->setPixmap(resimKutusu(b.RESIM, {ResimGenisligi, PanelYuksekligi - 24}));
    resim->setToolTip(u"Fotoğraf seçmek için çift tıklayın"_s);
    // These two properties tell eventFilter which list and which record a chosen photo belongs to.
    resim->setProperty("kart", false);
    resim->setProperty("row", row);
    resim->installEventFilter(this);
    g->addWidget(resim, 0, 3, 5, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    return panel;
}

QWidget *BiletlemeSayfasi::kartPaneli(int row)
{
    const TKartKaydi &k = m_kayitlar.TKart[row];
    auto *panel = new QFrame;
    panel->setObjectName(u"pnlKart"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    // Unlike the ticket panel this one has no set height: the policy holds it at the height its
    // seven grid rows ask for.
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    panel->setAutoFillBackground(true);
    // Children's cards stand out in grey.
    if (k.KISITIPI == u"CHILD"_s) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, QColor(0xc8, 0xc8, 0xc8));
        panel->setPalette(pal);
        panel->setBackgroundRole(QPalette::Window);
    } else {
        panel->setBackgroundRole(QPalette::Button);
    }
    auto *g = new QGridLayout(panel);
    const auto hucre = [this, row](int column) { return m_kartModel->index(row, column).data(); };
    // The shortcut for plain fields: it writes through the model without calistir, so such an edit
    // neither rebuilds the panels nor emits degisti.
    const auto yaz = [this, row](int column, const QVariant &value) {
        return m_kartModel->setData(m_kartModel->index(row, column), value);
    };

    auto *adBaslik = baslik(panel, u"Ad, Soyad"_s);
    adBaslik->setObjectName(u"lblAdSoyad"_s);
    adBaslik->setToolTip(u"Çift tıklayınca ilk kartın bilgileri tüm kartlara aktarılır"_s);
    // The "islem" texts are compared literally in eventFilter, so a change here needs the same
    // change there. Copying needs no row, so none is set on this heading.
    adBaslik->setProperty("islem", u"kopyala"_s);
    adBaslik->installEventFilter(this);
    auto *ad = kutu(panel, u"txtAD"_s, u"Ad"_s, k.AD, 100);
    auto *soyad = kutu(panel, u"txtSOYAD"_s, u"Soyad"_s, k.SOYAD, 100);
    connect(ad, &QLineEdit::editingFinished, this, [yaz, ad] { yaz(TKartModel::AD, ad->text()); });
    connect(soyad, &QLineEdit::editingFinished, this,
        [yaz, soyad] { yaz(TKartModel::SOYAD, soyad->text()); });
    g->addWidget(adBaslik, 0, 0);
    g->addWidget(ad, 0, 1);
    g->addWidget(soyad, 0, 2);

    g->addWidget(baslik(panel, u"Kart Tipi / ID"_s), 1, 0);
    g->addWidget(deger(panel, u"lblKISITIPI"_s, k.KISITIPI), 1, 1);
    auto *kartNo = new QWidget(panel);
    auto *kartNoLayout = new QHBoxLayout(kartNo);
    kartNoLayout->setContentsMargins(0, 0, 0, 0);
    auto *kartId = kutu(kartNo, u"txtKARTID"_s, u"Kart ID"_s, k.KARTID, 100);
    // The number is never typed: the box is read-only whether or not the records are locked, and
    // the button only asks for a read through the signal.
    kartId->setReadOnly(true);
    auto *oku = new QToolButton(kartNo);
    oku->setObjectName(u"btnKartOku"_s);
    oku->setText(u"…"_s);
    connect(oku, &QToolButton::clicked, this, [this, row] { emit kartNoOku(row); });
    kartNoLayout->addWidget(kartId, 1);
    kartNoLayout->addWidget(oku);
    g->addWidget(kartNo, 1, 2);

    g->addWidget(baslik(panel, u"Geçerli :"_s), 2, 0);
    g->addWidget(deger(panel, u"lblGECERLILIK"_s, tarihMetni(hucre(TKartModel::GECERLILIK))), 2, 1);
    auto *pnr = new QHBoxLayout;
    pnr->addWidget(baslik(panel, u"PNR :"_s));
    pnr->addWidget(deger(panel, u"lblPNR"_s, k.ISLEMONYAKODU), 1);
    g->addLayout(pnr, 2, 2);

    g->addWidget(baslik(panel, u"D. Tarihi/CepTel"_s), 3, 0);
    auto *dogum = new DogumTarihiEdit(panel);
    dogum->setObjectName(u"deDOGUMTARIHI"_s);
    dogum->setAccessibleName(u"Doğum Tarihi"_s);
    // A card without a birth date is given the minimum date, 31.12.1899, which the edit displays
    // as a blank.
    dogum->setDate(k.DOGUMTARIHI.isValid() ? k.DOGUMTARIHI : dogum->minimumDate());
    // The blank goes back as an invalid date, which TKartModel::yaz stores as "no date". The
    // minimum date itself would be refused there, being earlier than 1900.
    connect(dogum, &QDateEdit::editingFinished, this,
        [yaz, dogum] { yaz(TKartModel::DOGUMTARIHI, dogum->bos() ? QDate() : dogum->date()); });
    auto *telefon = kutu(panel, u"txtPHONE"_s, u"Cep Tel"_s, k.PHONE, 100);
    connect(telefon, &QLineEdit::editingFinished, this,
        [yaz, telefon] { yaz(TKartModel::PHONE, telefon->text()); });
    g->addWidget(dogum, 3, 1);
    g->addWidget(telefon, 3, 2);

    g->addWidget(baslik(panel, u"T.C. Kimlik No"_s), 4, 0);
    auto *vatNo = kutu(panel, u"txtVATNO"_s, u"T.C. Kimlik No"_s, k.VATNO, 11);
    connect(vatNo, &QLineEdit::editingFinished, this, [this, row, vatNo] {
        // editingFinished also comes when nothing was typed; leaving here spares the check and a
        // rebuild. value(row) gives an empty record if the row is gone, where indexing would run
        // past the end.
        if (vatNo->text() == m_kayitlar.TKart.value(row).VATNO)
            return;
        const QString text = vatNo->text();
        // Unlike the other boxes this one needs calistir, because accepting an id can change the
        // number of cards and the panels must then be built again.
        calistir([this, row, text] {
            m_kartModel->setData(m_kartModel->index(row, TKartModel::VATNO), text);
        });
    });
    g->addWidget(vatNo, 4, 1);
    g->addWidget(baslik(panel, u"E-Mail"_s), 5, 0);
    auto *email = kutu(panel, u"txtEMAIL"_s, u"E-Mail"_s, k.EMAIL, 50);
    connect(email, &QLineEdit::editingFinished, this,
        [yaz, email] { yaz(TKartModel::EMAIL, email->text()); });
    g->addWidget(email, 5, 1, 1, 2);
    // A stored sale's holders are what the database has: nothing to type any more.
    for (QLineEdit *edit : {ad, soyad, telefon, vatNo, email})
        edit->setReadOnly(m_kayitlar.kilitli());
    // The date edit is no QLineEdit, so the loop above cannot include it.
    dogum->setReadOnly(m_kayitlar.kilitli());

    auto *alt = new QHBoxLayout;
    auto *eksi = new QLabel(panel);
    eksi->setObjectName(u"imgEksi"_s);
    eksi->setPixmap(miktarResmi(false));
    eksi->setProperty("islem", u"-1"_s);
    eksi->setToolTip(u"Kartı silmek için çift tıklayın"_s);
    auto *arti = new QLabel(panel);
    arti->setObjectName(u"imgArti"_s);
    arti->setPixmap(miktarResmi(true));
    arti->setProperty("islem", u"1"_s);
    arti->setToolTip(u"Kart eklemek için çift tıklayın"_s);
    auto *yenileme = deger(panel, u"lblKartYenileme"_s, u"Kart Yenileme"_s);
    // The tag travels with the kartYenileme signal and is what separates the two labels, as both
    // carry the same "islem".
    yenileme->setProperty("tag", 1);
    yenileme->setProperty("islem", u"yenileme"_s);
    // Only this label depends on the flag; "Kart Uzat" is shown on every card panel.
    yenileme->setVisible(m_kayitlar.kartYenilemeGorunur);
    auto *uzat = deger(panel, u"lblKartUzat"_s, u"Kart Uzat"_s);
    uzat->setProperty("tag", 2);
    uzat->setProperty("islem", u"yenileme"_s);
    for (QLabel *label : {eksi, arti, yenileme, uzat}) {
        // Without the row property eventFilter would read 0 and act on the first card.
        label->setProperty("row", row);
        label->installEventFilter(this);
    }
    for (QLabel *label : {yenileme, uzat})
        label->setStyleSheet(u"color: #1f4e79; text-decoration: underline;"_s);
    alt->addWidget(eksi);
    alt->addWidget(arti);
    alt->addSpacing(12);
    alt->addWidget(yenileme);
    alt->addWidget(uzat);
    alt->addStretch(1);
    alt->addWidget(deger(panel, u"lblSIRANO"_s, hucre(TKartModel::SIRANO).toString()));
    g->addLayout(alt, 6, 0, 1, 3);

    auto *resim = new QLabel(panel);
    resim->setObjectName(u"imgResim"_s);
    resim->setPixmap(resimKutusu(k.RESIM, {ResimGenisligi, PanelYuksekligi - 24}));
    resim->setToolTip(u"Fotoğraf seçmek için çift tıklayın"_s);
    resim->setProperty("kart", true);
    resim->setProperty("row", row);
    resim->setProperty("islem", u"resim"_s);
    resim->installEventFilter(this);
    // The photo spans all seven grid rows, the row of quantity pictures included; a new row needs
    // a larger span.
    g->addWidget(resim, 0, 3, 7, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    return panel;
}

// Handles double-clicks on the labels that installed this page as their filter; other events go on
// to the base class.
bool BiletlemeSayfasi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    // A property that was not set reads as an empty text or 0, so a label without "islem" matches
    // none of the texts below.
    const QString islem = watched->property("islem").toString();
    const int row = watched->property("row").toInt();
    // Record changes go through calistir, so the clicked label outlives this call. Renewal is only
    // signalled, and the rebuild is left to whoever handles it. Photos are recognised by object
    // name because those of tickets carry no "islem".
    if (islem == u"kopyala"_s)
        calistir([this] { m_kayitlar.ilkKartiKopyala(); });
    else if (islem == u"-1"_s)
        calistir([this, row] { m_kayitlar.kartEksiTikla(row); });
    else if (islem == u"1"_s)
        calistir([this, row] { m_kayitlar.kartArtiTikla(row); });
    else if (islem == u"yenileme"_s)
        emit kartYenileme(row, watched->property("tag").toInt());
    else if (watched->objectName() == u"imgResim"_s)
        calistir(
            [this, watched, row] { m_kayitlar.resimSec(watched->property("kart").toBool(), row); });
    else
        return QWidget::eventFilter(watched, event);
    // True ends the event here, so the label does not handle the double-click as well.
    return true;
}
