#pragma once

#include "support/linhasTeste.h"

#include "store/pendencias.h"
#include "verification/passosVerificacao.h"

#include <QSqlRecord>
#include <QVariantMap>

#include <functional>

namespace zovi::teste {

// Records what the verification shows: values as numbers, captions as texts.
class ProgressoGravado : public Progresso {
public:
    void DefineLegenda(const QString &legenda) override { passos.append(legenda); }
    void DefineValor(int valor) override { passos.append(QString::number(valor)); }
    QStringList passos;
};

// Puts a routine into the step of that name.
inline void DefinePasso(const QString &nome, std::function<void(Progresso &)> rotina) {
    for (auto &p : PassosVerificacao())
        if (p.nome == nome)
            p.verifica = std::move(rotina);
}

// A finding of the current declaration as the verification leaves it: module 1 and the given
// columns.
inline void InserePendencia(qint32 declaracao, QVariantMap colunas) {
    colunas["In_Declaracao"] = declaracao;
    colunas["In_Modulo"] = ModuloVerificacao;
    InsereLinha("ERRO_PENDENCIA", colunas);
}

} // namespace zovi::teste
