#include "db/procedures/EmbeddedProcedures.h"

namespace kdv::db {

void registerTextFunctions(FunctionRegistry& registry) {
    // f_SplitChar(text, separator): one row per piece of the text cut at the separator, in the
    // text's order, each piece trimmed; empty pieces are left out, and a null text gives no row.
    // Callers read it as "IN (SELECT * FROM dbo.f_SplitChar(:LISTA, ','))".
    registry.addTable(QStringLiteral("f_SplitChar"), 2, {QStringLiteral("Item")},
                      [](const QVariantList& a) {
                          QList<QVariantList> linhas;
                          if (a.value(0).isNull())
                              return linhas;
                          QString separador = a.value(1).toString();
                          if (separador.isEmpty())
                              separador = QStringLiteral(",");
                          for (const QString& peca : a.value(0).toString().split(separador)) {
                              const QString item = peca.trimmed();
                              if (!item.isEmpty())
                                  linhas.append({item});
                          }
                          return linhas;
                      });
}

}  // namespace kdv::db
