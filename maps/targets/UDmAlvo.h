#pragma once
// The target data module: the named providers the target windows' client data sets reach through
// its local connection. Each window that uses it makes its own instance and frees it when it
// closes. Every provider updates by key only.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace kdv::data {
class DataSet;
}

namespace kdv::maps {

struct Provedor {
    QString sql;           // the statement read; ":name" parameters
    QString tabela;        // the table written; empty: read-only
    QStringList chaves;    // key fields of the where clause of updates and deletes
    QStringList gravados;  // the fields written; empty: every field of the data set
};

class TDmAlvo : public QObject {
    Q_OBJECT
public:
    explicit TDmAlvo(QObject* owner = nullptr);

    // The connection the providers read and write through.
    QString Conn;

    QStringList provedores() const { return provedores_.keys(); }
    const Provedor* provedor(const QString& nome) const;
    // The window that gives a provider its statement (dspAlvoCliCad, dspConsulta).
    void setSqlProvedor(const QString& nome, const QString& sql);

    // Points a client data set at the provider and fetches its parameters (null values):
    // statement, provider mode, update table and key. An unknown provider is an error.
    void liga(data::DataSet& cds, const QString& nomeProvedor) const;

    // The actions of a list of action codes (dspAlvoAcao with cdAcaoAlvoStr): the list must be
    // whole numbers separated by commas, else it is refused (std::invalid_argument) and nothing
    // is read.
    void abreAlvoAcao(data::DataSet& cds, const QString& cdAcaoAlvoStr) const;

    // "1, 2,3" -> "1,2,3"; anything but whole numbers separated by commas -> nothing.
    static std::optional<QString> listaDeCodigos(const QString& texto);

    // A target's display name: its name, and " (city/state)" when it has a city (ALVO, CIDADE
    // and ESTADO joined).
    static QString nomeExibido();

    // A customer's CPF or CNPJ as the lists show it: its digits as "999.999.999-99" when there
    // are 11, as "99.999.999/9999-99" when there are 14; any other text unchanged.
    static QString formataCPFCNPJ(const QString& nrCGCCPF);

private:
    QHash<QString, Provedor> provedores_;
};

}  // namespace kdv::maps
