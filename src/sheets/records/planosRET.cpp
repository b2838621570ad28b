/*
 * Keeps the plans of PJ_CALCULO_RET and moves their quarterly values between the stored row, the
 * value grid and the record being edited. Three boxes of the record decide which of the seven
 * lines are open, and VerificaCampo19 applies them to the grid. RET_CarregaLinhasPlano switches
 * the lines first and fills the cells afterwards, because the state of a line tells which cells
 * stay blank. RET_GravaLinhasPlano goes the other way and writes into the record being edited, not
 * into the table. The plan to load is picked by the shared SeqPlanoCorrente, which has to be set
 * beforehand.
 */
#include "sheets/records/planosRET.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/totaisFicha.h"
#include "shell/estadoComandos.h"
#include "store/consulta.h"
#include "store/criticas.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/textoErro.h"
#include "store/textos.h"

namespace zovi {

namespace {

const QString FichaRET = "19";
const QString TabelaPlanos = "PJ_CALCULO_RET";
constexpr int LimiteNaAbertura = 200;
constexpr int LimiteAposGravar = 50;
constexpr int LinhasPlano = 7;
constexpr int MascaraValor = 1;

QString ColunaLinhaPlano(int linha, int trimestre) {
    return QString("Linha_%1").arg(linha + LinhasPlano * (trimestre - 1), 2, 10, QLatin1Char('0'));
}

QString Formula(int linha) {
    return QString("#F19   I%1").arg(linha, 2, 10, QLatin1Char('0'));
}

bool Marcado(const QVariant &valor) {
    return valor.toBool();
}

} // namespace

PlanosRET::PlanosRET()
    : ListaRegistros(ModoRET, FichaRET, TabelaPlanos, "In_Seq"), limite(LimiteNaAbertura) {}

// Loading brings the limit back to 200, so the lower one set by a store or a delete lasts until
// the next load.
void PlanosRET::AposCarregar() {
    limite = LimiteNaAbertura;
}

void PlanosRET::AposExcluir() {
    limite = LimiteAposGravar;
}

void PlanosRET::Habilita_Linha_Grid19(FichaEmMontagem &montagem, int tipo, int linha,
                                      const QString &formula, const QString &transporte) {
    const int l = montagem.LinhaDoItem(linha);
    // Column 1 speaks for the whole line. A line that is already on is left alone, since the loop
    // below would overwrite its values with "0"; it also keeps the capture type it has, even if
    // tipo differs.
    if (montagem.LinhasFicha[l].Coluna(1).captacao != CaptacaoNaoAplicavel)
        return;
    // The test relies on the capture types being numbered in sequence from typed to transported. A
    // type outside them shows a message and leaves the line off.
    if (tipo < CaptacaoDigitavel || tipo > CaptacaoTransporte) {
        MostraCaixa("Habilita Tipo " + QString::number(tipo).rightJustified(2), Caixa::Ok,
                    TituloAplicacao);
        return;
    }
    // The engine's switch of a line, in every value column of the grid.
    for (int c = PrimeiraColunaValor; c <= montagem.ArrayGrid.UltimaColuna(); ++c) {
        Habilita_Linha_Grid(montagem, tipo, linha, c, formula, transporte, "1", MascaraValor);
        montagem.ArrayGrid(l, c) = "0";
    }
    montagem.LinhasFicha[l].Coluna(1).tipoValor = linha == 1 ? "4" : "1";
}

void PlanosRET::Desabilita_Linha_Grid19(FichaEmMontagem &montagem, int linha) {
    const int l = montagem.LinhaDoItem(linha);
    if (montagem.LinhasFicha[l].Coluna(1).captacao == CaptacaoNaoAplicavel)
        return;
    Desabilita_Linha_Grid(montagem, linha, PrimeiraColunaValor, "1");
    // A line switched off is blank, while one just switched on shows 0. The blank cells still
    // reach the record as 0 through RET_GravaLinhasPlano.
    for (int c = PrimeiraColunaValor; c <= montagem.ArrayGrid.UltimaColuna(); ++c)
        montagem.ArrayGrid(l, c).clear();
}

PlanosRET::Recursos PlanosRET::VerificaCampo19(FichaEmMontagem &montagem, bool fisica,
                                               bool juridica, bool imune, bool obterDados) {
    Recursos recursos;
    if (juridica && RegDeclaracao.In_Situacao_Declaracao.texto() == "0") {
        for (int linha = 1; linha <= LinhasPlano; ++linha) {
            const bool calculada = linha == 3 || linha == 4 || linha == 6 || linha == 7;
            Habilita_Linha_Grid19(montagem, calculada ? CaptacaoFormula : CaptacaoDigitavel, linha,
                                  calculada ? Formula(linha) : QString(), {});
        }
    } else if (juridica) {
        for (int linha = 1; linha <= LinhasPlano; ++linha)
            Habilita_Linha_Grid19(montagem, CaptacaoDigitavel, linha, {}, {});
    } else {
        if (fisica || imune)
            Habilita_Linha_Grid19(montagem, CaptacaoDigitavel, 1, {}, {});
        else
            Desabilita_Linha_Grid19(montagem, 1);
        for (int linha = 2; linha <= LinhasPlano; ++linha)
            Desabilita_Linha_Grid19(montagem, linha);
    }
    // With only In_Pessoa_Fisica ticked the grid is open but the sponsor is not: grade is true and
    // patrocinador false.
    recursos.grade = fisica || juridica || imune;
    recursos.patrocinador = juridica || imune;
    // Runs after the lines are switched, so that the totals are taken from the grid as it now
    // stands.
    if (obterDados)
        for (int c = PrimeiraColunaValor; c <= montagem.ArrayGrid.UltimaColuna(); ++c)
            Calcula_Totais_Ficha(montagem, FichaRET, c);
    return recursos;
}

// Unlike the static form, this one also changes the record: the sponsor's CNPJ is emptied as soon
// as neither box that needs it is ticked. CompletaRegistro applies the same rule again, so the two
// conditions have to stay alike.
PlanosRET::Recursos PlanosRET::VerificaCampo19(FichaEmMontagem &montagem, bool obterDados) {
    const Recursos recursos = VerificaCampo19(montagem, Marcado(Valor("In_Pessoa_Fisica")),
                                              Marcado(Valor("In_Pessoa_Juridica")),
                                              Marcado(Valor("In_Pessoa_Imune")), obterDados);
    if (!recursos.patrocinador)
        DefineValor("Nu_CNPJ_Patrocinador", QString(""));
    return recursos;
}

bool PlanosRET::RET_CarregaLinhasPlano(FichaEmMontagem &montagem) {
    try {
        QSqlQuery q = Executa("SELECT * FROM PJ_CALCULO_RET WHERE In_Declaracao = ? AND In_Seq = ?",
                              {RegDeclaracao.In_Declaracao, SeqPlanoCorrente});
        if (!q.next())
            return false;
        // Has to come before the cells are filled, because the protection test below depends on
        // how the lines are switched. The boxes are those of the stored row, not of the record
        // being edited.
        VerificaCampo19(montagem, Marcado(q.value("In_Pessoa_Fisica")),
                        Marcado(q.value("In_Pessoa_Juridica")), Marcado(q.value("In_Pessoa_Imune")),
                        true);
        // Value columns follow the quarters of the period, not the calendar year: when the period
        // starts in quarter 2, the first value column takes Linha_08 to Linha_14. The loop also
        // ends when the grid runs out of columns.
        int c = PrimeiraColunaValor;
        for (int t = RegDeclaracao.Pri_Trimestre_Periodo;
             t <= RegDeclaracao.Ult_Trimestre_Periodo && c <= montagem.ArrayGrid.UltimaColuna();
             ++t, ++c)
            for (int j = 0; j < montagem.LinhasFicha.size(); ++j) {
                const LinhaFicha &linha = montagem.LinhasFicha[j];
                // Items outside 1 to 7 have no column in the table. A protected cell is blanked
                // too, unless it is a total, whose stored value is shown.
                if (linha.item == 0 || linha.item > LinhasPlano ||
                    (Linha_E_Protegida(montagem, j, c) && !Linha_E_Total(montagem, j, c))) {
                    montagem.ArrayGrid(j, c).clear();
                    continue;
                }
                montagem.ArrayGrid(j, c) = FormataMascara(
                    QVariant::fromValue(Moeda::DeVariant(q.value(ColunaLinhaPlano(linha.item, t)))),
                    linha.Coluna(1).mascaraExibicao);
            }
        return true;
    } catch (const ErroZovi &erro) {
        MostraCaixa(TextoDoErro(erro.Numero, erro.Descricao) + " - " + QString::number(erro.Numero),
                    Caixa::Ok, TituloAplicacao);
        return false;
    }
}

void PlanosRET::RET_GravaLinhasPlano(FichaEmMontagem &montagem) {
    // While a message is open nothing is copied, and the record keeps the values it had.
    if (MensagemAberta)
        return;
    const QList<ColunaEsquema> colunas = ColunasTabela(TabelaPlanos);
    // Names are compared without regard to case. A column missing from the table raises an error
    // that this method does not catch, unlike RET_CarregaLinhasPlano, so it reaches the caller
    // with the cells before it already copied.
    const auto campo = [&](const QString &nome) {
        for (const ColunaEsquema &c : colunas)
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return c;
        throw ErroZovi(Erro::CampoNaoEncontrado,
                       "Campo não encontrado: " + TabelaPlanos + "." + nome);
    };
    montagem.UltimaColunaRegras = RegrasPendentes;
    for (int c = PrimeiraColunaValor; c <= montagem.ArrayGrid.UltimaColuna(); ++c) {
        const int trimestre = Trimestre_Da_Coluna(montagem, c);
        if (trimestre < 1)
            continue;
        for (int j = 0; j < montagem.LinhasFicha.size(); ++j) {
            const int item = montagem.LinhasFicha[j].item;
            if (item < 1 || item > LinhasPlano)
                continue;
            const QString nome = ColunaLinhaPlano(item, trimestre);
            // An empty cell, or one that holds no number, is 0.
            DefineValor(nome, Grava_Valor_Linha(campo(nome), montagem.ArrayGrid(j, c)));
        }
    }
}

void PlanosRET::VinculaLista(ControleDados &lista) {
    lista.DefineFonte("SELECT * FROM PJ_CALCULO_RET WHERE In_Declaracao = ? "
                      "ORDER BY Nu_CNPJ_Patrocinador",
                      {RegDeclaracao.In_Declaracao}, TabelaPlanos);
    lista.Atualiza();
}

QStringList PlanosRET::ColunasGravadas() const {
    QStringList colunas = {"No_Identificacao_Plano", "Nu_Planos",       "In_Pessoa_Fisica",
                           "In_Pessoa_Juridica",     "In_Pessoa_Imune", "Nu_CNPJ_Patrocinador"};
    // The 28 columns are written whatever the period of the declaration. Quarters that the grid
    // does not show keep, in a new plan, the zeros of ValoresIniciais.
    for (int t = 1; t <= 4; ++t)
        for (int l = 1; l <= LinhasPlano; ++l)
            colunas.append(ColunaLinhaPlano(l, t));
    return colunas;
}

QHash<QString, QVariant> PlanosRET::ValoresIniciais() const {
    QHash<QString, QVariant> valores = {{"Nu_Planos", 0},
                                        {"In_Pessoa_Fisica", 0},
                                        {"In_Pessoa_Juridica", 0},
                                        {"In_Pessoa_Imune", 0},
                                        {"Nu_CNPJ_Patrocinador", QString("")}};
    for (int t = 1; t <= 4; ++t)
        for (int l = 1; l <= LinhasPlano; ++l)
            valores.insert(ColunaLinhaPlano(l, t), Moeda().ParaVariant());
    return valores;
}

std::optional<FalhaRegistro> PlanosRET::Critica() {
    const bool fisica = Marcado(Valor("In_Pessoa_Fisica"));
    const bool juridica = Marcado(Valor("In_Pessoa_Juridica"));
    const bool imune = Marcado(Valor("In_Pessoa_Imune"));
    // With only In_Pessoa_Fisica ticked the CNPJ is not checked, since CompletaRegistro empties it
    // in that case.
    if ((juridica || imune) && !ValidaCNPJ(AparaBrancos(Texto("Nu_CNPJ_Patrocinador"))))
        return FalhaRegistro{"190040", "Nu_CNPJ_Patrocinador"};
    // toLongLong gives 0 for empty text and for text that is no whole number, so both are refused
    // together with a typed zero.
    if (Texto("Nu_Planos").trimmed().toLongLong() == 0)
        return FalhaRegistro{"190060", "Nu_Planos"};
    if (!fisica && !juridica && !imune)
        return FalhaRegistro{"190070", "In_Pessoa_Fisica"};
    return std::nullopt;
}

void PlanosRET::AntesDeGravar() {
    for (int t = 1; t <= 4; ++t)
        if (!ValorMoeda(ColunaLinhaPlano(1, t)).EhZero())
            return;
    // A warning: the plan is stored all the same.
    MostraMensagem("190080", Caixa::Exclamacao);
}

void PlanosRET::CompletaRegistro() {
    if (!Marcado(Valor("In_Pessoa_Juridica")) && !Marcado(Valor("In_Pessoa_Imune")))
        DefineValor("Nu_CNPJ_Patrocinador", QString(""));
    // The boxes may hold anything that toBool can read; here they are brought to 1 or 0.
    for (const QString coluna : {"In_Pessoa_Fisica", "In_Pessoa_Juridica", "In_Pessoa_Imune"})
        DefineValor(coluna, Marcado(Valor(coluna)) ? 1 : 0);
}

void PlanosRET::AposGravar(qint64, bool) {
    limite = LimiteAposGravar;
}

} // namespace zovi
