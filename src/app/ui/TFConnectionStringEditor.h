#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;

// Our editor of a provider connection string ("Veri Baglantisi"): provider, server, port,
// catalogue, user and password are put into the string shown at the bottom; every other key
// of that string is kept as it stands. The string can also be typed there directly.
class TFConnectionStringEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TFConnectionStringEditor(QWidget *parent = nullptr);

    void setConnectionString(const QString &text);
    QString connectionString() const;

    // Opens the editor modally and returns its connection-string field's text when it is
    // closed with "Tamam"; otherwise the initial text, unchanged.
    static QString PickConnectionString(QWidget *parent, const QString &initial = {});

private:
    void compose();
    void showParts(const QString &text);

    QComboBox *m_provider;
    QLineEdit *m_server;
    QSpinBox *m_port;
    QLineEdit *m_catalog;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_result;
    // The string the fields are put into: the one given or typed last.
    QString m_base;
};
