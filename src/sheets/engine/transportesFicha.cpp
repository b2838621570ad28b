#include "sheets/engine/transportesFicha.h"

#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/leiturasFichas.h"
#include "sheets/engine/recalculoEmCurso.h"
#include "sheets/engine/regrasTransporte.h"
#include "sheets/engine/totaisFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/moeda.h"
#include "store/transportes.h"

namespace zovi {

namespace {

// The sheet, line and value column named by "F" + sheet code in five places + "I" + line in two
// digits + "C" + value column.
LinhaOutraFicha LinhaDaReferencia(const QString &referencia) {
    return LinhaOutraFicha(referencia.mid(1, 5).trimmed(),
                           QStringView(referencia).mid(7, 2).toInt(),
                           QStringView(referencia).mid(10, 1).toInt());
}

} // namespace

Moeda Le_Celula_Outra_Ficha(const FichaEmMontagem &montagem, const QString &referencia,
                            int periodo) {
    if (referencia.isEmpty())
        return Moeda();
    return LinhaDaReferencia(referencia).Celula(montagem, periodo);
}

OrigemTransporte::OrigemTransporte(const FichaEmMontagem &montagem, int linha, int colunaValor)
    : linha(linha), colunaValor(colunaValor) {
    if (colunaValor < 1 || colunaValor > MaxColunasValor)
        return;
    const QString &origem = montagem.LinhasFicha.at(linha).Coluna(colunaValor).transporte;
    if (origem.isEmpty())
        return;
    if (origem.startsWith('#')) {
        codigo = origem.mid(1, 6);
        codigo.remove(u' ');
        forma = Forma::Codificada;
    } else {
        celula.emplace(LinhaDaReferencia(origem));
        forma = Forma::OutraFicha;
    }
}

Moeda OrigemTransporte::Valor(const FichaEmMontagem &montagem, int periodo, int item,
                              int colunaGrade) const {
    Moeda valor;
    switch (forma) {
    case Forma::Nenhuma:
        return Moeda();
    case Forma::Codificada:
        valor = Calcula_Transporte_Codificado(montagem, codigo, item, colunaValor, periodo);
        break;
    case Forma::OutraFicha:
        valor = celula->Celula(montagem, periodo);
        break;
    }
    if (!ValorNaFaixa(valor))
        valor = Moeda();
    return ArredondaPelaMascara(montagem, valor, linha, colunaGrade);
}

Moeda Valor_Transporte_Linha(const FichaEmMontagem &montagem, int linha, int colunaValor,
                             int periodo, int item, int colunaGrade) {
    return OrigemTransporte(montagem, linha, colunaValor)
        .Valor(montagem, periodo, item, colunaGrade);
}

void Calcula_Transportes_Ficha(FichaEmMontagem &montagem, const QString &ficha) {
    if (RegDeclaracao.In_Situacao_Declaracao == "1" && !ficha.startsWith(u"06"))
        return;
    MatrizGrade &grid = montagem.ArrayGrid;
    const int q = montagem.QtdColunasValor;
    try {
        for (int n = 1; n <= std::min(q, MaxColunasValor); ++n) {
            // A grid column's value column and period are the same for every line: found once.
            struct ColunaPeriodo {
                int g, colunaValor, periodo;
            };
            QList<ColunaPeriodo> colunas;
            colunas.reserve(grid.UltimaColuna() / q + 1);
            for (int g = 1 + n; g <= grid.UltimaColuna(); g += q)
                colunas.append({g, Coluna_Valor_Da_Coluna(montagem, g, montagem.TipoPeriodo),
                                Periodo_Da_Coluna(montagem, g, ficha)});
            for (const int linha : montagem.ListasDaColuna(n).Transportadas.Elementos()) {
                if (linha < 0)
                    break;
                const LinhaFicha &l = montagem.LinhasFicha.at(linha);
                if (l.Coluna(n).transporte.isEmpty())
                    continue;
                // The line's source, found at its first period and again when the value column
                // changes.
                std::optional<OrigemTransporte> origem;
                for (const auto &[g, colunaValor, periodo] : colunas) {
                    if (periodo == 0)
                        continue;
                    if (!origem || origem->ColunaValor() != colunaValor)
                        origem.emplace(montagem, linha, colunaValor);
                    const Moeda valor = origem->Valor(montagem, periodo, l.item, g);
                    if (Tipo_Captacao_Linha(montagem, linha, g) == CaptacaoTransporteTotal) {
                        grid.FormataCelula(linha, g, valor, l.Coluna(n).LidaExibicao());
                        continue;
                    }
                    if (RecalculandoDeclaracao) {
                        GravaTransporteMemoria(montagem.aTransportes, ficha, l.item, periodo,
                                               colunaValor, valor);
                        continue;
                    }
                    if (valor == ValorTransporteMemoria(montagem.aTransportes, ficha, l.item,
                                                        periodo, colunaValor))
                        continue;
                    grid.DefineQuantia(linha, g, valor);
                    GravaTransporteMemoria(montagem.aTransportes, ficha, l.item, periodo,
                                           colunaValor, valor);
                }
            }
        }
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
}

} // namespace zovi
