#pragma once
// Tdm: the main data module. It owns the session store, the BDE database db1 ("db"), the ADO
// connections AdoDbGeral and ADOConnectDominio and the exporters' messages, from start-up to
// the end of the run.

#include <QObject>
#include <QString>
#include <QVariant>

#include "core/lib/Parametros.h"
#include "platform/db/Connection.h"

namespace kdv::data {

inline const QString kMsgArquivoIniAusente =
    QStringLiteral("Não foi possível localizar o arquivo de inicialização!");
inline const QString kCaptionInicializacao = QStringLiteral("Processo de Inicialização");
inline const QString kMsgExportacaoSucesso =
    QStringLiteral("Arquivo de exportação gerado com sucesso.");
inline const QString kMsgExportacaoErro =
    QStringLiteral("Ocorreu um erro e o arquivo não pode ser gerado. Dados não foram exportados.");

// Names of the connections every query of the program uses.
inline const QString kConexaoDb = QStringLiteral("db");
inline const QString kConexaoAdoDbGeral = QStringLiteral("AdoDbGeral");
inline const QString kConexaoDominio = QStringLiteral("ADOConnectDominio");

// The main ADO connection string as the installation gives it, until the login replaces it.
inline const QString kStringConexaoPadrao =
    QStringLiteral("FILE NAME=C:\\Tarvello\\Data Links\\SqlServ_Tarv.udl;");

// The ten SET statements run after db1 connects, and the seven after AdoDbGeral connects.
const QStringList& ComandosSetDb1();
const QStringList& ComandosSetAdoDbGeral();

// The main ADO connection string with the text after "Data Source=" replaced by servidor and the
// text after "Initial Catalog=" by alias (each up to the next ";" or the end), each only when
// given; a key absent from the string leaves it unchanged.
QString AjustaStringConexao(QString connectionString, const QString& servidor,
                            const QString& alias);

// The module names whose presence in the executable's path gives nrVersao its value.
const QStringList& NomesModulos();

class Tdm : public QObject {
    Q_OBJECT
public:
    // The creation steps: the store, the export folder, the settings file (a failure shows the
    // box and asks the application to end), the version.
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    NameValueList& Parametros() const { return kdv::Parametros(); }
    // db1's BDE parameters ("SERVER NAME", "DATABASE NAME", "USER NAME", ...); the login sets
    // the server and database, the before-connect step the rest from the session store.
    static NameValueList& ParametrosDb1();

    db::Connection& db1() const;
    db::Connection& AdoDbGeral() const;
    db::Connection& ADOConnectDominio() const;

    // False when the settings file could not be loaded.
    bool ArquivoIniCarregado() const { return iniCarregado_; }
    // TEMP, else TMP (trimmed), else the executable's folder: the exporters' temporary folder.
    const QString& PastaExportacao() const { return pastaExportacao_; }

    // The version of a file as three numbers joined by "."; empty when it has none. On this
    // platform only the program's own executable carries one: the build's version.
    static QString GetExeVersao(const QString& fileName);

    // Field 0 of the first row of the statement on AdoDbGeral; padrao when no row comes.
    // Database errors reach the caller.
    QVariant RetornaValorSQL(const QString& sql, const QVariant& padrao);
    int RetornaInteiroSQL(const QString& sql);  // a Null result fails the conversion
    QString RetornaTextoSQL(const QString& sql);

    // The exporters' end and error events.
    static void mxExportSucesso(bool mensagemFim);
    static void mxExportErro(int tipoErro);
    static QString TextoErroExportacao(int tipoErro);

private:
    bool iniCarregado_ = false;
    QString pastaExportacao_;
};

// The instance while it lives (the classic global "dm").
extern Tdm* dm;

// TEMP, else TMP (both trimmed), else the executable's folder.
QString PastaTemporaria();

}  // namespace kdv::data
