#pragma once
// TDmCadVeiculo: the vehicle consultation's data module. Its providers read the vehicle, its
// owner and the owner's natural-person data, the vehicle's accessories, the accessory types the
// vehicle may carry, the tracking companies and a company's security levels on the general
// connection; the window's client data sets reach them by provider name. The window makes its
// own instance and frees it when it closes.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kdv::data {
class DataSet;
}

class TDmCadVeiculo : public QObject {
    Q_OBJECT
public:
    explicit TDmCadVeiculo(QObject* owner = nullptr);

    struct Provedor {
        QString query;       // the query it reads through (QryConsulta, ...)
        QString sql;         // ":name" parameters
        QString tabela;      // the table changes are applied to; empty: read-only
        QStringList chaves;  // the key fields of the applied changes
    };

    // The connection the providers read and write through.
    QString Conn;

    const Provedor* provedor(const QString& nome) const;
    // Points a client data set at the provider: its connection, statement (parameters null),
    // provider mode and the table and keys its changes are applied with.
    void liga(kdv::data::DataSet& cds, const QString& nomeProvedor) const;

    // QryConsulta's statement: the vehicle's columns with one condition on the vehicle "v".
    static QString sqlConsulta(const QString& condicao);

private:
    QHash<QString, Provedor> provedores_;
};
