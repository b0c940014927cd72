#pragma once
// Builds the embedded demo installation (settings file and databases) when it is missing.

#include <QString>

namespace kdv::demo {

// Creates what is missing of the demo installation in programDir: the settings file at
// settingsFile and the embedded databases. True when the installation is usable.
bool ensureDemoInstallation(const QString& programDir, const QString& settingsFile,
                            QString* error = nullptr);

// Folder of the embedded databases inside the program folder (the embedded "server").
inline const QString kPastaDados = QStringLiteral("Dados");
// Folder of the registers' attachments inside the program folder (sub-folders "Veiculos" and
// "Motoristas").
inline const QString kPastaAnexos = QStringLiteral("Anexos");
// The map tables, named by LocalMapa.
inline const QString kPastaMapas = QStringLiteral("Mapas");
// The folder the demo maps drive O: to (setting Unidade_O), with the contingency plans.
inline const QString kPastaUnidadeO = QStringLiteral("UnidadeO");
// The domain list's database and the demo domain's own database.
inline const QString kBancoDominios = QStringLiteral("Tarvello");
inline const QString kBancoDemo = QStringLiteral("KorvidDemo");
// The linked server and catalog of the ERP; the catalog's stand-in database lies beside them.
inline const QString kServidorERPDemo = QStringLiteral("ERP");
inline const QString kBancoERPDemo = QStringLiteral("Protheus");
// The root folder of the contract attachments inside the program folder (PastaAnexosContrato).
inline const QString kPastaAnexosContrato = QStringLiteral("AnexosContratos");

}  // namespace kdv::demo
