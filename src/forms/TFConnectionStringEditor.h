#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

// Our editor of a provider connection string ("Veri Baglantisi"): provider, server, port,
// catalogue, user and password make up the string shown at the bottom.
class TFConnectionStringEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TFConnectionStringEditor(QWidget *parent = nullptr);

    void setConnectionString(const QString &text);
    QString connectionString() const;

    // Opens the editor modally and returns its connection-string field's text, whichever
    // button closed it.
    static QString PickConnectionString(QWidget *parent, const QString &initial = {});

private:
    void compose();

    QComboBox *m_provider;
    QLineEdit *m_server;
    QSpinBox *m_port;
    QLineEdit *m_catalog;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_result;
};
