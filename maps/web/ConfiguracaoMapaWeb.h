#pragma once
// The web map's installation settings: the street and satellite tile services and how long
// the program waits for the page. Read from the session store (the settings file).

#include <QJsonObject>
#include <QList>
#include <QString>

#include "platform/browser/BrowserPolicy.h"

namespace kdv::maps {

// Setting names.
inline const QString kChaveMapaRuasUrl = QStringLiteral("MapaRuasUrl");
inline const QString kChaveMapaRuasSubdominios = QStringLiteral("MapaRuasSubdominios");
inline const QString kChaveMapaSateliteUrl = QStringLiteral("MapaSateliteUrl");
inline const QString kChaveMapaSateliteToken = QStringLiteral("MapaSateliteToken");
inline const QString kChaveMapaTempoResposta = QStringLiteral("MapaTempoResposta");
inline const QString kChaveMapaScriptConsole = QStringLiteral("MapaScriptConsole");

struct ConfiguracaoMapaWeb {
    QString urlRuas;          // tile template: {s} sub-domain, {z}/{x}/{y} tile
    QString subdominiosRuas;  // one letter a sub-domain ("abc")
    QString urlSatelite;      // tile template, without the token
    QString tokenSatelite;    // sent as the query key "access_token"
    int tempoRespostaMs = 30000;
    QString scriptConsole;  // the map frame's script console starts with this text

    static ConfiguracaoMapaWeb lida();

    // The object the page reads its tile services from.
    QJsonObject paraPagina() const;
    // The hosts the templates name: the only ones the page may reach.
    QList<browser::HostRule> hostsPermitidos() const;
};

}  // namespace kdv::maps
