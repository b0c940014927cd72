#pragma once
// TunidacDM: the data module of the UniDAC connection the key generator uses.

#include <QObject>

#include "core/lib/Parametros.h"
#include "platform/db/Connection.h"

namespace kdv::data {

inline const QString kConexaoUnidac = QStringLiteral("unidacConnection");
// Settings file key of the UniDAC connection's server before the login sets it.
inline const QString kServidorUnidacSetting = QStringLiteral("ServidorUnidac");

class TunidacDM : public QObject {
    Q_OBJECT
public:
    // Loads the settings file into its own list as Tdm does (same box and end on failure), then
    // gives the connection the file's user and unscrambled password. When nothing has set the
    // connection yet, it gets provider "SQL Server", database "Tarvello" and the installation's
    // server; on an embedded installation, the database its data link names.
    explicit TunidacDM(QObject* parent = nullptr);
    ~TunidacDM() override;

    db::Connection& unidacConnection() const;
    const NameValueList& Parametros() const { return parametros_; }
    bool ArquivoIniCarregado() const { return iniCarregado_; }

private:
    NameValueList parametros_;
    bool iniCarregado_ = false;
};

extern TunidacDM* unidacDM;

}  // namespace kdv::data
