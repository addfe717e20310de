/*
 * Shows the three connection strings held by ConnectionDefinition and saves them together. Each
 * show loads them afresh; two buttons pass one string each through the connection string editor,
 * and nothing is stored until btnKaydetClick.
 */
#include "app/ui/TFDbBaglantiOlustur.h"

#include "app/ConnectionDefinition.h"
#include "app/ui/TFConnectionStringEditor.h"
#include "data/NeskError.h"
#include "ui_TFDbBaglantiOlustur.h"

#include <QMessageBox>

TFDbBaglantiOlustur::TFDbBaglantiOlustur(ConfigStore &config, QWidget *parent)
    : QDialog(parent), ui(new Ui::TFDbBaglantiOlustur), m_config(config)
{
    ui->setupUi(this);
    connect(ui->btnTanimla, &QPushButton::clicked, this, [this] {
        // A cancelled editor returns the text it was given, so the field can be set in either
        // case.
        ui->teConnStr->setText(
            TFConnectionStringEditor::PickConnectionString(this, ui->teConnStr->text()));
    });
    connect(ui->btnNetsisEllipsis, &QToolButton::clicked, this, [this] {
        ui->beNetsisConnStr->setText(
            TFConnectionStringEditor::PickConnectionString(this, ui->beNetsisConnStr->text()));
    });
    connect(ui->btnKaydet, &QPushButton::clicked, this, &TFDbBaglantiOlustur::btnKaydetClick);
}

TFDbBaglantiOlustur::~TFDbBaglantiOlustur()
{
    delete ui;
}

void TFDbBaglantiOlustur::showEvent(QShowEvent *event)
{
    try {
        const auto strings = ConnectionDefinition(m_config).load();
        ui->teConnStr->setText(strings.main);
        ui->teUniDacConnStr->setText(strings.uni);
        ui->beNetsisConnStr->setText(strings.ent);
        // Puts the start of a long string into view instead of its end.
        for (QLineEdit *edit : {ui->teConnStr, ui->teUniDacConnStr, ui->beNetsisConnStr})
            edit->setCursorPosition(0);
    } catch (const NeskError &e) {
        QMessageBox::critical(this, windowTitle(), e.text());
    }
    QDialog::showEvent(event);
}

void TFDbBaglantiOlustur::btnKaydetClick()
{
    try {
        ConnectionDefinition(m_config).save(
            {ui->teConnStr->text(), ui->teUniDacConnStr->text(), ui->beNetsisConnStr->text()});
        // Reached only when save did not throw; after an error the dialog stays open with the
        // entries intact.
        accept();
    } catch (const NeskError &e) {
        QMessageBox::critical(this, windowTitle(), e.text());
    }
}
