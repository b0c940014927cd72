#include "core/lib/UDireitosAcesso.h"

#include "core/lib/USQL.h"
#include "core/lib/UTexto.h"
#include "platform/data/DataSet.h"

namespace kdv {

QStringList& ListaDireitosAcesso() {
    static QStringList list;
    return list;
}

bool CarregaDireitosAcesso(const QVariant& codOperador, const QString& prefixo) {
    try {
        // The operator code goes in as a number and the prefix as a quoted literal; a prefix
        // is compared whole, so "%" or "_" in it match only themselves.
        bool numeric = false;
        const int operador = codOperador.toString().trimmed().toInt(&numeric);
        data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
        QString sql = QStringLiteral(
                          " SELECT A.CDAPL FROM APLGRUPO A (NOLOCK) "
                          " INNER JOIN OP O (NOLOCK) ON O.CDGRUPO = A.CDGRUPO "
                          " WHERE O.CDOP = %1 ")
                          .arg(numeric ? QString::number(operador) : QStringLiteral("NULL"));
        if (!prefixo.isEmpty())
            sql += QStringLiteral(" AND LEFT(A.CDAPL, %1) = %2 ")
                       .arg(prefixo.size())
                       .arg(AspasSimples(prefixo));
        sql += QStringLiteral(" ORDER BY A.CDAPL ");
        if (!SelectSQL(q, sql))
            return false;
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.fieldByName(QStringLiteral("CDAPL")).asString();
        ListaDireitosAcesso() = codes;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PossuiDireitoAcesso(const QString& codigo) {
    return ListaDireitosAcesso().contains(codigo, Qt::CaseSensitive);
}

}  // namespace kdv
