#include "sheets/engine/transportesFicha.h"

#include "sheets/engine/avaliacaoFormula.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/recalculoDeclaracao.h"
#include "sheets/engine/regrasTransporte.h"
#include "sheets/engine/totaisFicha.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"
#include "store/erros.h"
#include "store/mascarasExibicao.h"
#include "store/transportes.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace zovi {

namespace {

// The selection of one row of a sheet's table: the key fields before the first value field,
// each bound (the establishment and company sequences add no condition).
struct SelecaoCelula {
    QString sql;
    QStringList campos;
};

const SelecaoCelula &SelecaoDaTabela(const QString &tabela) {
    static QHash<QString, SelecaoCelula> selecoes;
    auto it = selecoes.constFind(tabela);
    if (it != selecoes.constEnd())
        return *it;
    SelecaoCelula selecao;
    QStringList condicoes;
    for (const ColunaEsquema &c : ColunasTabela(tabela)) {
        if (c.nome.startsWith("Linha_", Qt::CaseInsensitive))
            break;
        for (const QString chave :
             {"In_Declaracao", "In_Ficha", "In_Trimestre", "In_Mes", "In_Coluna"}) {
            if (c.nome.compare(chave, Qt::CaseInsensitive) == 0) {
                condicoes.append(c.nome + " = ?");
                selecao.campos.append(chave);
            }
        }
    }
    selecao.sql = "SELECT * FROM " + NomeTabela(tabela) +
                  (condicoes.isEmpty() ? QString() : " WHERE " + condicoes.join(" AND "));
    return *selecoes.insert(tabela, selecao);
}

// The rows read during one run of Calcula_Transportes_Ficha, by table and key values (an empty
// record for none): the stored sheets do not change while it runs.
QHash<QString, QSqlRecord> *registrosLidos = nullptr;

int PeriodoDaColuna(int colunaGrade, const QString &ficha) {
    if (TipoPeriodo == "M" || TipoPeriodo == "D")
        return Mes_Da_Coluna(colunaGrade, ficha);
    return Trimestre_Da_Coluna(colunaGrade);
}

} // namespace

int TrimestreDosRegistros(int trimestre) {
    constexpr int TrimestreAnual = 4;
    return TipoPeriodo == "A" ? TrimestreAnual : trimestre;
}

Moeda CelulaOutraFicha(const QString &ficha, int linha, int colunaValor, int periodo) {
    const QString tabela = ConsultaDicionarioFicha(ficha, ValorFicha::No_Tabela).toString();
    const SelecaoCelula &selecao = SelecaoDaTabela(tabela);
    QVariantList valores;
    for (const QString &campo : selecao.campos) {
        if (campo == "In_Declaracao")
            valores.append(RegDeclaracao.In_Declaracao);
        else if (campo == "In_Ficha")
            valores.append(ficha);
        else if (campo == "In_Coluna")
            valores.append(colunaValor);
        else if (campo == "In_Trimestre")
            valores.append(TrimestreDosRegistros(periodo));
        else
            valores.append(periodo);
    }
    std::optional<QSqlRecord> registro;
    QString chave;
    if (registrosLidos) {
        chave = tabela;
        for (const QVariant &v : valores)
            chave += '|' + v.toString();
        const auto lido = registrosLidos->constFind(chave);
        if (lido != registrosLidos->constEnd())
            registro = *lido;
    }
    if (!registro) {
        registro = QSqlRecord();
        PercorreConsulta(selecao.sql, valores, [&](const QSqlQuery &q) {
            if (registro->isEmpty())
                registro = q.record();
        });
        if (registrosLidos)
            registrosLidos->insert(chave, *registro);
    }
    if (registro->isEmpty())
        return Moeda();
    const QString nome = QString("Linha_%1").arg(linha, 2, 10, QLatin1Char('0'));
    const int posicao = registro->indexOf(nome);
    if (posicao < 0)
        throw ErroZovi(Erro::CampoNaoEncontrado,
                       "Item não encontrado nesta coleção: " + tabela + "." + nome);
    const QVariant valor = registro->value(posicao);
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return Moeda();
    return Moeda::DeVariant(valor);
}

Moeda Le_Celula_Outra_Ficha(const QString &referencia, int periodo) {
    if (referencia.isEmpty())
        return Moeda();
    const int linha = referencia.mid(7, 2).toInt();
    const int coluna = referencia.mid(10, 1).toInt();
    return CelulaOutraFicha(referencia.mid(1, 5).trimmed(), linha, coluna, periodo);
}

Moeda Valor_Transporte_Linha(int linha, int colunaValor, int periodo, int item, int colunaGrade) {
    if (colunaValor < 1 || colunaValor > MaxColunasValor)
        return Moeda();
    const QString &origem = LinhasFicha.at(linha).Coluna(colunaValor).transporte;
    if (origem.isEmpty())
        return Moeda();
    Moeda valor;
    if (origem.startsWith('#')) {
        QString codigo = origem.mid(1, 6);
        codigo.remove(' ');
        valor = Calcula_Transporte_Codificado(codigo, item, colunaValor, periodo);
    } else {
        valor = Le_Celula_Outra_Ficha(origem, periodo);
    }
    if (!ValorNaFaixa(valor))
        valor = Moeda();
    return ArredondaPelaMascara(valor, linha, colunaGrade);
}

void Calcula_Transportes_Ficha(const QString &ficha) {
    if (RegDeclaracao.In_Situacao_Declaracao == "1" && !ficha.startsWith("06"))
        return;
    QHash<QString, QSqlRecord> registros;
    registrosLidos = &registros;
    struct Esquece {
        ~Esquece() { registrosLidos = nullptr; }
    } esquece;
    try {
        for (int n = 1; n <= std::min(QtdColunasValor, MaxColunasValor); ++n) {
            for (const int linha : ListasDaColuna(n).Transportadas.Elementos()) {
                if (linha < 0)
                    break;
                const LinhaFicha &l = LinhasFicha.at(linha);
                if (l.Coluna(n).transporte.isEmpty())
                    continue;
                for (int g = 1 + n; g <= ArrayGrid.UltimaColuna(); g += QtdColunasValor) {
                    const int colunaValor = Coluna_Valor_Da_Coluna(g, TipoPeriodo);
                    const int periodo = PeriodoDaColuna(g, ficha);
                    if (periodo == 0)
                        continue;
                    const Moeda valor =
                        Valor_Transporte_Linha(linha, colunaValor, periodo, l.item, g);
                    const QString texto = valor.TextoRegional();
                    if (Tipo_Captacao_Linha(linha, g) == CaptacaoTransporteTotal) {
                        ArrayGrid(linha, g) =
                            FormataMascara(QVariant::fromValue(valor), l.Coluna(n).mascaraExibicao);
                        continue;
                    }
                    if (RecalculandoDeclaracao) {
                        GravaTransporteMemoria(ficha, l.item, periodo, colunaValor, texto);
                        continue;
                    }
                    const QString guardado =
                        LeTransporteMemoria(ficha, l.item, periodo, colunaValor);
                    if (valor == MoedaDoTextoTransporte(guardado))
                        continue;
                    ArrayGrid(linha, g) = texto;
                    GravaTransporteMemoria(ficha, l.item, periodo, colunaValor, texto);
                }
            }
        }
    } catch (const std::exception &falha) {
        ExibeFalhaCalculo(falha);
    }
}

} // namespace zovi
