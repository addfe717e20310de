/*
 * Connects the analysis object to its window: buttons and field drags become calls on the
 * analysis, and the table and field areas are redrawn from it afterwards. Calls that can fail go
 * through one wrapper that shows a NeskError and then refreshes, whether or not the call
 * succeeded. Reports, layout changes and the export run under a progress window living just as
 * long as the call. Printing works on a copy of the pivot.
 */
#include "reports/ui/TFAnaliz.h"

#include "app/MainState.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/ui/IlerlemePenceresi.h"
#include "reports/PivotTabloModeli.h"
#include "reports/ui/PivotAlanlari.h"
#include "reports/ui/PivotYazdirma.h"
#include "ui_TFAnaliz.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFAnaliz::TFAnaliz(MainState &state, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TFAnaliz)
    , m_state(state)
    , m_analiz(state)
{
    ui->setupUi(this);
    setObjectName(u"FAnaliz"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    ui->dtIlkTarih->setDate(m_analiz.ilkTarih);
    ui->dtSonTarih->setDate(m_analiz.sonTarih);

    m_alanlar = new PivotAlanlari(Analiz::alanlar(), ui->pnlAlanlar);
    auto *panel = new QVBoxLayout(ui->pnlAlanlar);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(m_alanlar);
    // Supplies the filter menu's values from the model at the moment the menu opens.
    m_alanlar->degerler = [this](const QString &field) { return m_analiz.model.degerler(field); };
    connect(m_alanlar, &PivotAlanlari::degisti, this, &TFAnaliz::yerlesimDegisti);

    m_tablo = new PivotTabloModeli(m_analiz.model, this);
    ui->grdPivot->setModel(m_tablo);
    ui->grdPivot->verticalHeader()->hide();
    connect(ui->grdPivot, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { m_tablo->tikla(index); });
    // The second pane, the pivot, takes the width gained when the window grows.
    ui->splPivot->setStretchFactor(1, 1);
    ui->splPivot->setSizes({220, 1000});

    m_analiz.dosyaAc
        = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    m_analiz.dosyaSec = [this](const QString &folder, const QString &title,
                            bool forSaving) -> std::optional<QString> {
        const QString file = forSaving ? QFileDialog::getSaveFileName(this, title, folder)
                                       : QFileDialog::getOpenFileName(this, title, folder);
        // The dialog returns an empty name on cancel, which the analysis receives as no choice.
        return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
    };

    connect(ui->btnRaporla, &QPushButton::clicked, this, &TFAnaliz::raporla);
    connect(ui->btnExcel, &QPushButton::clicked, this, &TFAnaliz::excel);
    connect(ui->btnTasarimKaydet, &QPushButton::clicked, this,
        [this] { calistir([this] { m_analiz.TasarimiKaydet(); }); });
    connect(ui->btnTasarimYukle, &QPushButton::clicked, this,
        [this] { calistir([this] { m_analiz.TasarimiYukle(); }); });
    connect(ui->btnYazdir, &QPushButton::clicked, this, &TFAnaliz::onizle);
    connect(ui->btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    // Needs both the field areas and the table model, so it comes after they are created.
    yenile();
}

TFAnaliz::~TFAnaliz()
{
    // The table model reads the analysis, a member that goes before the window's children do.
    delete m_tablo;
    delete ui;
}

void TFAnaliz::goster()
{
    showMaximized();
    exec();
}

void TFAnaliz::raporla()
{
    // Satis is the fallback when neither of the other two buttons is checked.
    m_analiz.rapor = ui->rbGelir->isChecked() ? Analiz::Rapor::Gelir
        : ui->rbGiris->isChecked()            ? Analiz::Rapor::Giris
                                              : Analiz::Rapor::Satis;
    m_analiz.ilkTarih = ui->dtIlkTarih->date();
    m_analiz.sonTarih = ui->dtSonTarih->date();
    calistir([this] {
        // Created inside the action, so an exception destroys it before calistir() shows the
        // message.
        IlerlemePenceresi pencere(this, u"analizIlerlemesi"_s, windowTitle());
        m_analiz.Raporla(okumaIlerlemesi(pencere));
    });
}

// The returned function keeps a reference to pencere, so it must not be used after that window is
// gone. Until the first row arrives the text shows seconds alone; afterwards it shows rows and
// seconds.
Analiz::OkumaIlerlemesi TFAnaliz::okumaIlerlemesi(IlerlemePenceresi &pencere)
{
    return [&pencere](int saniye, int satir) {
        const QLocale locale;
        return pencere.bekle(satir == 0
                ? u"Analiz hazırlanıyor... (%1 sn)"_s.arg(locale.toString(saniye))
                : u"Analiz okunuyor: %1 satır (%2 sn)"_s.arg(
                    locale.toString(satir), locale.toString(saniye)));
    };
}

void TFAnaliz::excel()
{
    calistir([this] {
        IlerlemePenceresi pencere(this, u"excelIlerlemesi"_s, windowTitle());
        m_analiz.EkranExcel([&pencere](int yazilan, int toplam) {
            return pencere.bildir(u"Excel'e aktarılıyor..."_s, yazilan, toplam);
        });
    });
}

// The areas are filled from the model's layout, not from what was last dragged, so a change that
// was not accepted disappears from them.
void TFAnaliz::yenile()
{
    m_alanlar->goster(m_analiz.model.yerlesim());
    m_tablo->yenile();
    ui->grdPivot->resizeColumnsToContents();
}

// Just NeskError is handled; any other exception passes through and skips the refresh.
void TFAnaliz::calistir(const std::function<void()> &action)
{
    try {
        action();
    } catch (const NeskError &e) {
        m_state.prompt.error(e.text());
    }
    yenile();
}

void TFAnaliz::yerlesimDegisti(const PivotYerlesimi &yerlesim)
{
    // Stops a report that matches the current layout, such as a field dragged out and back, from
    // running the analysis again.
    if (yerlesim == m_analiz.model.yerlesim())
        return;
    calistir([&] {
        IlerlemePenceresi pencere(this, u"analizIlerlemesi"_s, windowTitle());
        m_analiz.yerlesimiDegistir(yerlesim, okumaIlerlemesi(pencere));
    });
}

void TFAnaliz::yazdir(QPrinter &printer)
{
    // Expanding a copy leaves the rows on screen as the user had them. The copy is declared before
    // the table built on it, so it is destroyed after it.
    PivotModeli expanded = m_analiz.model;
    expanded.hepsiniAc();
    PivotTabloModeli table(expanded);
    PivotYazdirma::yazdir(printer, table, windowTitle());
}

void TFAnaliz::onizle()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the preview is built, so its first pages are already laid out as A4 landscape.
    PivotYazdirma::sayfaAyarla(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(windowTitle());
    // The preview can ask more than once, for example after a change of page setup, and each
    // request paints the whole table again.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
        [this](QPrinter *target) { yazdir(*target); });
    preview.exec();
}
