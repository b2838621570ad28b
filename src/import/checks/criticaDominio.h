#pragma once

#include "fileformat/registrosFichas.h"
#include "store/mensagens.h"

#include <QString>

namespace zovi {

// True when the field of the sheet (by its layout order) holds a value of its domain; True for
// every field that no rule names. A few lookups copy the code's name into the target row.
bool Critica_Dominio(const QString &ficha, const QString &texto, int ordem,
                     RegistroTabela &destino);

struct RegrasDominioFicha;

// The domain rules of one sheet code, found once for the fields of a record (most of which no
// rule names): Critica gives what Critica_Dominio gives for that code.
class DominioFicha {
public:
    explicit DominioFicha(const QString &ficha);
    bool Critica(const QString &texto, int ordem, RegistroTabela &destino) const {
        RotinaCorrente = QStringLiteral("(Critica_Dominio)");
        // Most fields are named by no rule: told here, without the call.
        if (!regras || (ordem >= 0 && ordem < OrdensMarcadas && !(ordens & (quint64(1) << ordem))))
            return true;
        return CriticaPelasRegras(texto, ordem, destino);
    }

private:
    static constexpr int OrdensMarcadas = 64;
    bool CriticaPelasRegras(const QString &texto, int ordem, RegistroTabela &destino) const;

    QString ficha;
    const RegrasDominioFicha *regras; // none when no rule names the code
    quint64 ordens = 0;               // bit n: a rule covers order n (below OrdensMarcadas)
};

// Sets a column of the target row by name (nothing when the table has no such column).
void DefineValorColuna(RegistroTabela &destino, const QString &coluna, const QVariant &valor);

} // namespace zovi
