#include "support/listasPelasJanelas.h"

#include "support/declaracaoCompleta.h"

#include "sheets/records/bensExterior.h"
#include "sheets/records/estabelecimentosIPI.h"
#include "sheets/records/operacoesExterior.h"
#include "sheets/records/participacoesExterior.h"
#include "sheets/records/planosRET.h"
#include "sheets/records/saldosIPI.h"
#include "sheets/records/socios.h"
#include "store/alteracaoCaracteristicas.h"
#include "store/estabelecimentoCorrente.h"
#include "store/moeda.h"

#include <QSqlRecord>

#include <functional>
#include <memory>
#include <vector>

namespace zovi::teste {

namespace {

// The families of the declaration's own lists, in the order a user would go through them.
std::vector<std::unique_ptr<ListaRegistros>> FamiliasDaDeclaracao() {
    std::vector<std::unique_ptr<ListaRegistros>> familias;
    familias.push_back(std::make_unique<PlanosRET>());
    familias.push_back(std::make_unique<OperacoesExterior>("39"));
    familias.push_back(std::make_unique<OperacoesExterior>("41"));
    familias.push_back(std::make_unique<ParticipacoesExterior>());
    for (const QString &etiqueta :
         {SO_Rotinas::Etiqueta49, SO_Rotinas::Etiqueta50A, SO_Rotinas::Etiqueta50B})
        familias.push_back(std::make_unique<SO_Rotinas>(etiqueta));
    familias.push_back(std::make_unique<BensExterior>());
    return familias;
}

// Each establishment of the declaration made current in turn.
void PorEstabelecimento(qint64 chave, const std::function<void()> &passo) {
    for (const QSqlRecord &estabelecimento : EstabelecimentosDaDeclaracao(chave)) {
        CarregaEstabelecimentoCorrente(estabelecimento);
        passo();
    }
}

// Change and Ok on every row of the family, the values given typed first.
void ConfirmaCada(ListaRegistros &familia, QStringList &recusas,
                  const std::function<void(ListaRegistros &, int)> &digita = {}) {
    if (!familia.Carrega()) {
        recusas.append(familia.Ficha() + ": not loaded");
        return;
    }
    for (int linha = 0; linha < familia.Quantidade(); ++linha) {
        familia.IniciaAlteracao(linha);
        if (digita)
            digita(familia, linha);
        if (!familia.Grava()) {
            const auto &falha = familia.UltimaFalha();
            recusas.append(familia.Ficha() + " " + QString::number(linha + 1) + ": " +
                           (falha ? falha->codigo + " " + falha->campo : QString("store")));
            familia.Cancela();
        }
    }
}

// A balance typed in turn creditor, debtor, even and without movement.
void DigitaSaldo(ListaRegistros &saldos, int linha) {
    struct Saldo {
        const char *movimento;
        int anterior, debito, credito;
    };
    static const Saldo tipos[] = {
        {"1", 8000, 1000, 1000}, // -8.000,00 creditor
        {"1", 0, 5000, 200},     // 4.800,00 debtor
        {"1", 100, 300, 200},    // even
        {"2", 50, 0, 0},         // without movement: the carried balance a credit
    };
    const Saldo &s = tipos[linha % 4];
    saldos.DefineValor("In_Movimento", s.movimento);
    saldos.DefineMoeda("Linha_01", Moeda::DeInteiro(s.anterior));
    saldos.DefineMoeda("Linha_02", Moeda::DeInteiro(s.debito));
    saldos.DefineMoeda("Linha_03", Moeda::DeInteiro(s.credito));
}

} // namespace

QStringList ConfirmaListasPelasJanelas(qint64 chave) {
    CarregaDeclaracaoPorChave(chave);
    QStringList recusas;
    EstabelecimentosIPI estabelecimentos;
    ConfirmaCada(estabelecimentos, recusas);
    PorEstabelecimento(chave, [&] {
        SaldosIPI saldos;
        ConfirmaCada(saldos, recusas, DigitaSaldo);
    });
    for (const auto &familia : FamiliasDaDeclaracao())
        ConfirmaCada(*familia, recusas);
    return recusas;
}

QStringList EsvaziaListasPelasJanelas(qint64 chave) {
    CarregaDeclaracaoPorChave(chave);
    QStringList restantes;
    const auto esvazia = [&](ListaRegistros &familia) {
        if (!familia.Carrega())
            restantes.append(familia.Ficha() + ": not loaded");
        while (familia.Quantidade() > 0 && familia.Exclui(0)) {
        }
        if (familia.Quantidade() > 0)
            restantes.append(familia.Ficha() + ": " + QString::number(familia.Quantidade()));
    };
    for (const auto &familia : FamiliasDaDeclaracao())
        esvazia(*familia);
    PorEstabelecimento(chave, [&] {
        SaldosIPI saldos;
        esvazia(saldos);
    });
    EstabelecimentosIPI estabelecimentos;
    esvazia(estabelecimentos);
    return restantes;
}

} // namespace zovi::teste
