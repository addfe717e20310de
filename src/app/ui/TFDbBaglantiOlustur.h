#pragma once

#include <QDialog>

namespace Ui {
class TFDbBaglantiOlustur;
}
class ConfigStore;

// The connection dialog: the park, report and ERP connection strings as stored in
// Database.ini.
class TFDbBaglantiOlustur : public QDialog
{
    Q_OBJECT

public:
    TFDbBaglantiOlustur(ConfigStore &config, QWidget *parent = nullptr);
    ~TFDbBaglantiOlustur() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnKaydetClick();

    Ui::TFDbBaglantiOlustur *ui;
    ConfigStore &m_config;
};
