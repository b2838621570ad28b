#include "sheets/engine/configuracaoFicha.h"

#include "platform/ponteiro.h"
#include "sheets/engine/calculoFicha.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/dicionarioLinhas.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gravacaoFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/registrosFicha.h"
#include "sheets/engine/regrasLinhas.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoMontagem.h"
#include "store/estadoPrograma.h"
#include "store/formasTributacao.h"
#include "store/indiceFichas.h"
#include "store/perfilFicha.h"
#include "store/periodosDeclaracao.h"
#include "store/periodosFicha.h"
#include "store/transportes.h"

#include <QList>

#include <algorithm>
#include <optional>
#include <utility>

namespace zovi {

namespace {

std::function<void(GradeFicha *)> configuracaoLista;

} // namespace

QList<FonteDaFicha> FontesDaFicha(const QString &aberta) {
    const TypeDeclaracao &d = RegDeclaracao;
    const QString x = aberta.mid(2);
    const bool rural = d.In_AtivRural == "1";
    const QString s = d.In_Qualificacao_PJ == "2"   ? "B"
                      : d.In_Qualificacao_PJ == "3" ? "C"
                      : rural                       ? "AR"
                                                    : "A";
    const QString ficha07 = rural ? "07R" : "07";
    const auto ate10 = [&](const QString &v) {
        return QList<FonteDaFicha>{{4, "04" + v},      {5, "05" + v},   {6, "06" + v},
                                   {7, ficha07, true}, {8, "08", true}, {9, "09" + v},
                                   {10, "10", true}};
    };
    if (QStringList{"06A", "06AR", "06B", "06C"}.contains(aberta))
        return {{4, "04" + x}, {5, "05" + x}};
    if (aberta == "08")
        return {{4, "04" + s}, {5, "05" + s}, {6, "06" + s}, {8, "08", true}};
    if (aberta == "09A" || aberta == "09AR")
        return {{4, "04" + x},
                {5, "05" + x},
                {6, "06" + x},
                {7, aberta.endsWith('R') ? "07R" : "07", true},
                {8, "08", true}};
    if (aberta == "09B" || aberta == "09C")
        return {{4, "04" + x}, {5, "05" + x}, {6, "06" + x}, {7, "07", true}};
    if (aberta == "10") {
        QList<FonteDaFicha> fontes = ate10(s).mid(0, 6);
        fontes.last().seExistir = true;
        return fontes;
    }
    if (aberta == "12A") {
        const QString v = rural ? "AR" : "A";
        return ate10(v);
    }
    if (aberta == "12B") {
        const QString l = d.In_Qualificacao_PJ == "2"   ? "B"
                          : d.In_Qualificacao_PJ == "3" ? "C"
                                                        : "";
        return ate10(l);
    }
    if (aberta == "17" || aberta == "17R" || aberta == "47")
        return ate10(s) << FonteDaFicha{12, s == "A" || s == "AR" ? "12A" : "12B"};
    if (aberta == "18A") {
        QList<FonteDaFicha> fontes;
        const QString forma = d.In_Forma_Tributacao;
        // The presumed-profit sheet is 14A or, with incentivised revenue, 14B.
        if (ComLucroPresumido(forma))
            fontes << FonteDaFicha{14, "14A", true} << FonteDaFicha{14, "14B", true};
        if (ComLucroArbitrado(forma))
            fontes.append({15, "15", true});
        return fontes;
    }
    if (aberta == "24")
        return {{20, "20", true}};
    if (aberta == "25")
        return {{21, "21", true}};
    if (aberta == "26A")
        return {{22, "22A", true}};
    if (aberta == "26B" || aberta == "26C")
        return {{22, "22" + x}};
    if (aberta.startsWith(u"27") && x.size() == 1 && x >= "A" && x <= "J")
        return {{23, "23" + x, true}};
    return {};
}

std::optional<FormatoFicha> FormatoGradeFicha(const QString &ficha) {
    const PerfilFicha perfil = PerfilDaFicha(ficha);
    if (!perfil.grade || !perfil.noDicionario)
        return std::nullopt;
    return FormatoFicha{perfil.PeriodoDaGrade().NaApuracao(RegDeclaracao.In_Forma_Apuracao == "1"),
                        perfil.colunasValor};
}

bool FichaDeLista(const QString &ficha) {
    const PerfilFicha perfil = PerfilDaFicha(ficha);
    return perfil.lista && perfil.noDicionario;
}

void DefineConfiguracaoLista(std::function<void(GradeFicha *)> configuracao) {
    configuracaoLista = std::move(configuracao);
}

void Configura_Ficha(FichaEmMontagem &montagem, GradeFicha *grade, bool semCascata) {
    PonteiroAmpulheta();
    struct Restaura {
        ~Restaura() { PonteiroPadrao(); }
    } restaura;
    if (!semCascata)
        ReconstroiFichasMarcadas(FichaCorrente);
    GridFicha = grade;
    if (grade)
        grade->DefineMontagem(&montagem);
    if (const auto formato = FormatoGradeFicha(FichaCorrente))
        Monta_Ficha_Grid(montagem, ApresentacaoTela, formato->tipoPeriodo, formato->colunasValor);
    else if (FichaDeLista(FichaCorrente) && configuracaoLista)
        configuracaoLista(grade);
}

bool ReconstroiFichasMarcadas(const QString &fichaAberta) {
    QList<int> reconstruidas;
    try {
        // One commit for the cascade, not one per sheet.
        ExecutaEmEtapasIsoladas([&fichaAberta, &reconstruidas] {
            // The cascade's own value: the opened sheet's is built after it.
            FichaEmMontagem montagem;
            for (const FonteDaFicha &fonte : FontesDaFicha(fichaAberta)) {
                if (aFichaAlterada.at(fonte.marca) != 1)
                    continue;
                if (fonte.seExistir && !Ficha_Na_Declaracao(fonte.ficha))
                    continue;
                // The build ends with the sheet's save.
                Monta_Ficha_Oculta(montagem, fonte.ficha, ApresentacaoTela);
                aFichaAlterada[fonte.marca] = 0;
                reconstruidas.append(fonte.marca);
            }
        });
    } catch (...) {
        // The saves of a failed cascade may not have been committed: its sheets stay marked.
        for (const int marca : reconstruidas)
            aFichaAlterada[marca] = 1;
        throw;
    }
    return !reconstruidas.isEmpty();
}

namespace {

// The grid columns that a computation takes one at a time, or a quarter's pair at once.
int PassoDasColunas(const QString &ficha) {
    return ColunasDoCodigo(ficha).emPares ? 2 : 1;
}

// The first grid column of the period that a grid column shows.
int PrimeiraColunaDoPeriodo(const FichaEmMontagem &montagem, int colunaGrade) {
    return colunaGrade - (std::max(1, ColunaValorDaGrade(montagem, colunaGrade)) - 1);
}

// The line rules of one grid column's period, without computing it.
void RegrasDaColuna(FichaEmMontagem &montagem, const QString &ficha, int colunaGrade) {
    montagem.UltimaColunaRegras = RegrasPendentes;
    ExecutaRegrasLinhas(montagem, ficha, PeriodoRegrasDaColuna(montagem, ficha, colunaGrade),
                        colunaGrade, true);
}

// Computes the grid columns from `primeira` to `ultima` (-1: the last) one after the other:
// the line rules set the lines of each column for its period without computing it, then the
// column's totals are computed once, after them. The result of the last computation; the lines
// are left in the state of the last column's period.
QString CalculaColunas(FichaEmMontagem &montagem, const QString &ficha, int primeira,
                       int ultima = -1) {
    const bool temRegras = PeriodoDasRegras(ficha) != PeriodoRegras::Nenhum;
    const int fim = ultima < 0 ? montagem.RegConfigFicha.Nu_Max_Colunas : ultima;
    QString resultado = "-1";
    const int passo = PassoDasColunas(ficha);
    for (int c = primeira; c <= fim; c += passo) {
        if (temRegras)
            RegrasDaColuna(montagem, ficha, c);
        resultado = Calcula_Totais_Ficha(montagem, ficha, c);
    }
    return resultado;
}

} // namespace

QString Recalcula_Coluna_Editada(FichaEmMontagem &montagem, const QString &ficha, int colunaGrade) {
    const bool temRegras = PeriodoDasRegras(ficha) != PeriodoRegras::Nenhum;
    const int regrasEmVista = montagem.UltimaColunaRegras;
    const int inicio = PrimeiraColunaDoPeriodo(montagem, colunaGrade);
    const int fim = inicio + std::max(1, montagem.QtdColunasValor) - 1;
    QString resultado;
    // Compensated columns are settled by computing the edited column, the paired one and the
    // edited one again.
    if (ColunasDoCodigo(ficha).compensadas) {
        if (temRegras)
            RegrasDaColuna(montagem, ficha, colunaGrade);
        Calcula_Totais_Ficha(montagem, ficha, colunaGrade);
        Calcula_Totais_Ficha(montagem, ficha,
                             colunaGrade % 2 == 0 ? colunaGrade + 1 : colunaGrade - 1);
        resultado = Calcula_Totais_Ficha(montagem, ficha, colunaGrade);
    } else {
        resultado = CalculaColunas(montagem, ficha, inicio, fim);
    }
    // The later periods carry from the earlier ones (balances, sums of the months before).
    if (resultado == "-1")
        CalculaColunas(montagem, ficha, fim + 1);
    // The lines go back to the state of the period that the rules ran for last: the one in
    // view, whose state the grid shows.
    if (temRegras && regrasEmVista >= 2 &&
        regrasEmVista <= montagem.RegConfigFicha.Nu_Max_Colunas) {
        for (int c = PrimeiraColunaDoPeriodo(montagem, regrasEmVista); c <= regrasEmVista;
             c += PassoDasColunas(ficha))
            RegrasDaColuna(montagem, ficha, c);
    }
    montagem.UltimaColunaRegras = regrasEmVista;
    return resultado;
}

void Monta_Ficha_Grid(FichaEmMontagem &montagem, int tipoApresentacao, Periodicidade tipoPeriodo,
                      int colunasValor, const QString &ficha) {
    // A save that a message box held back goes in before the window's value is replaced.
    Grava_Ficha_Adiada();
    // The hidden build's save finds the transported rows its load read.
    EscopoTransportesLidos transportesLidos;
    const bool oculta = !ficha.isEmpty();
    montagem.EstadosColunasGuardados = !oculta;
    const QString codigo = oculta ? ficha : FichaCorrente;
    // A code without its dictionary entry is refused before the value is touched.
    Carrega_Config_Ficha(montagem, tipoApresentacao, codigo);
    montagem.GridPronto = true;
    montagem.FichaCarregada.clear();
    montagem.TipoPeriodo = tipoPeriodo;
    montagem.QtdColunasValor = colunasValor;
    montagem.MesInicialGrid = MesDaData(RegDeclaracao.Da_Periodo_Inicial);
    montagem.MesFinalGrid = MesDaData(RegDeclaracao.Da_Periodo_Final);
    GradeFicha nula;
    GradeFicha &grade = oculta || !GridFicha ? nula : *GridFicha;
    if (!oculta && !MontagemOculta)
        Configura_Aparencia_Grid();
    Monta_Colunas_Periodo(montagem, tipoPeriodo, oculta ? codigo : QString());
    // The build's months hold until it ends, however it ends.
    struct FimDaMontagem {
        MesesDaMontagem &meses;
        ~FimDaMontagem() { meses.emCurso = false; }
    } fimDaMontagem{montagem.MesesEmMontagem};
    montagem.MesesEmMontagem =
        MesesDaMontagem{true, codigo, ColunasDoCodigo(codigo).meses,
                        montagem.MascaraMeses.contains(QLatin1Char('1')), montagem.MesInicialGrid};
    Carrega_Dic_Linhas(montagem, tipoApresentacao, codigo);
    // Row i of the grid is line i of the sheet, columns 0 to Nu_Max_Colunas.
    Q_ASSERT(montagem.ArrayGrid.Linhas() == montagem.LinhasFicha.size() &&
             montagem.ArrayGrid.Colunas() == montagem.RegConfigFicha.Nu_Max_Colunas + 1);
    if (!oculta)
        grade.VinculaArray(montagem.ArrayGrid.Linhas());
    // A sheet whose window keeps its rows (19's plans) fills the grid from them; until then its
    // cells are zero, not what the sheet built before left there.
    if (PerfilDaFicha(codigo).gravadaPelaGrade)
        Carrega_Registros_Ficha(montagem, codigo);
    else
        Zera_Grid_Ficha(montagem);
    Calcula_Transportes_Ficha(montagem, codigo);

    CalculaColunas(montagem, codigo, 2);
    if (oculta)
        Grava_Ficha_Calculada(montagem, codigo);
    if (PeriodoDasRegras(codigo) != PeriodoRegras::Nenhum &&
        montagem.RegConfigFicha.Nu_Max_Colunas >= 2)
        RegrasDaColuna(montagem, codigo, 2);
}

void Monta_Ficha_Oculta(FichaEmMontagem &montagem, const QString &ficha, int tipoApresentacao) {
    if (const auto formato = FormatoGradeFicha(ficha))
        Monta_Ficha_Grid(montagem, tipoApresentacao, formato->tipoPeriodo, formato->colunasValor,
                         ficha);
}

void Carrega_Config_Ficha(FichaEmMontagem &montagem, int, const QString &ficha) {
    TypeConfigFicha config = ConfigDaFicha(ficha);
    if (config.Nu_Ficha != ficha)
        throw ErroZovi(Erro::IndiceForaDoIntervalo, "Ficha inexistente no dicionário: " + ficha);
    montagem.RegConfigFicha = std::move(config);
}

void Configura_Aparencia_Grid() {
    if (GridFicha)
        GridFicha->ConfiguraAparencia(AparenciaGrade());
}

} // namespace zovi
