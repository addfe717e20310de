/*
 * Reads the script afresh for each call, one caller at a time; unreadable or invalid JSON yields
 * an empty object.
 */
#include "PartnerScript.h"

#include <QFile>
#include <QJsonDocument>

QJsonObject PartnerScript::service(const QString &name) const
{
    std::lock_guard lock(m_mutex);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(name).toObject();
}
