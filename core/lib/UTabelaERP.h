#pragma once
// The ERP's tables as the contracts database reaches them: through the linked server of the
// installation, by the four-part name [server].[catalog].dbo.[table].

#include <QString>
#include <stdexcept>

namespace kdv {

// Settings of the installation: the name under which the contracts database knows the ERP's
// database server, and the ERP's catalog ("Protheus" when empty).
inline const QString kChaveServidorERP = QStringLiteral("ServidorERP");
inline const QString kChaveBancoERP = QStringLiteral("BancoERP");
inline const QString kBancoERPPadrao = QStringLiteral("Protheus");

// A setting that cannot name the ERP's server or catalog; what() is for the operator.
class ConfiguracaoERPError : public std::runtime_error {
public:
    explicit ConfiguracaoERPError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

// "[server].[catalog].dbo.[table]" from the settings. Server, catalog and table must be plain
// names (letters, digits, "_" and "-"): anything else, or a missing server, raises
// ConfiguracaoERPError, so a setting can never change what a statement does. On the embedded
// engine the server and catalog are declared, so the name reaches the stand-in ERP database
// (a file named after the catalog in the data folder).
QString NomeTabelaERP(const QString& tabela);

}  // namespace kdv
