#include "sheets/engine/gravacaoFicha.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/regrasGravacao.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/engine/tabelaFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/escritaLinhas.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/perfilFicha.h"
#include "store/textoErro.h"
#include "store/transportes.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace zovi {

namespace {

std::function<bool()> janelaImpeditivaAberta;
std::function<void(const FichaEmMontagem &)> atualizaLucroLiquido;

// What the key fields of a row say of its period (0 for a field the table lacks).
struct PeriodoDoRegistro {
    int mes = 0;
    int coluna = 0;
    int trimestre = 0;
};

// The line rules of a save's grid column, for the month or the quarter of its row as the
// sheet's rules go by; they compute the column as well unless the sheet's save does not, or its
// columns were all just computed.
void ExecutaRegrasGravacao(FichaEmMontagem &montagem, const QString &ficha,
                           const RegrasGravacao &regras, const PeriodoDoRegistro &periodo,
                           int colunaGrade, bool calculadas) {
    if (regras.periodo == PeriodoRegras::Nenhum)
        return;
    montagem.UltimaColunaRegras = RegrasPendentes;
    ExecutaRegrasLinhas(montagem, ficha,
                        regras.periodo == PeriodoRegras::Mes ? periodo.mes : periodo.trimestre,
                        colunaGrade, regras.semCalculo || calculadas);
}

// The values of the key and header fields of the row of a grid column, by their rank among
// the table's (a field of no role, or a quarter on a monthly sheet, has none), and the period
// they say.
struct ChavesDoRegistro {
    QVarLengthArray<std::pair<qsizetype, ValorSqlite>, 8> valores;
    PeriodoDoRegistro periodo;
};

ChavesDoRegistro ChavesDaColuna(const FichaEmMontagem &montagem, const TabelaFicha &tabela,
                                int colunaGrade, const QString &ficha) {
    ChavesDoRegistro chaves;
    PeriodoDoRegistro &lido = chaves.periodo;
    for (qsizetype i = 0; i < tabela.papeis.size(); ++i) {
        ValorSqlite valor;
        switch (tabela.papeis[i]) {
        case PapelChave::Declaracao:
            valor = RegDeclaracao.In_Declaracao;
            break;
        case PapelChave::Estabelecimento:
            valor = RegEstabelecimento.In_Seq_Estabelecimento;
            break;
        case PapelChave::Ficha:
            valor = ficha;
            break;
        case PapelChave::Mes:
            lido.mes = Mes_Da_Coluna(montagem, colunaGrade, ficha);
            valor = qint64(lido.mes);
            break;
        case PapelChave::Trimestre:
            if (montagem.TipoPeriodo == Periodicidade::Anual)
                lido.trimestre = 4;
            else if (montagem.TipoPeriodo == Periodicidade::Trimestral)
                lido.trimestre = Trimestre_Da_Coluna(montagem, colunaGrade);
            else
                continue;
            valor = qint64(lido.trimestre);
            break;
        case PapelChave::Coluna:
            lido.coluna = Coluna_Valor_Da_Coluna(montagem, colunaGrade, montagem.TipoPeriodo);
            valor = qint64(lido.coluna);
            break;
        case PapelChave::FormaCalculo:
            valor = montagem.aFormaCalculoMensal.at(Mes_Da_Coluna(montagem, colunaGrade, ficha));
            break;
        case PapelChave::PJEnquadrada:
            valor = montagem.PJEnquadrada38A;
            break;
        case PapelChave::Escrituracao:
            valor = montagem.Escrituracao56B;
            break;
        case PapelChave::Empresa:
            valor = SeqEmpresaCorrente;
            break;
        case PapelChave::Nenhum:
            continue;
        }
        chaves.valores.append({i, std::move(valor)});
    }
    return chaves;
}

// A value field of the table and how a cell is written into it.
struct CampoGravado {
    CampoGravado() = default;
    explicit CampoGravado(const ColunaEsquema &campo)
        : nome(campo.nome), texto(campo.DeTexto()),
          moeda(campo.tipo == QLatin1StringView("Currency")) {}

    QString nome;
    bool texto = false;
    bool moeda = false; // Currency: ten-thousandths; the other number fields take a double
};

ValorSqlite NumeroGravado(const CampoGravado &campo, Moeda numero) {
    if (campo.moeda)
        return qint64(numero.Bruto());
    return numero.ParaDouble();
}

ValorSqlite ValorGravado(const CampoGravado &campo, const QString &valor) {
    const QString texto = valor.trimmed();
    if (campo.texto)
        return texto;
    const bool semNumero = texto.isEmpty() || texto == u"-" || texto == u"," ||
                           texto.startsWith('.') || texto.startsWith(u"-.") ||
                           texto.startsWith(u"-,");
    const std::optional<Moeda> numero = semNumero ? Moeda() : Moeda::DeTexto(texto);
    if (!numero)
        throw ErroZovi(Erro::TiposIncompativeis,
                       "Tipos incompatíveis: " + campo.nome + " = \"" + texto + "\"");
    return NumeroGravado(campo, *numero);
}

// Whether a cell the grid reads as a number starts, past its blanks, with "-,": no number to the
// save. The reading takes a "-" only first, so no other place of such a cell holds "-,".
bool SinalSemInteiros(const QString &celula) {
    const QStringView texto = QStringView(celula).trimmed();
    return texto.size() >= 2 && texto[0] == u'-' && texto[1] == u',';
}

// A cell of the grid as its field keeps it; coluna is the line's state in the value column
// that the grid column shows. A plain number is the one the grid keeps beside the text (an
// amount whose text is not made yet is one); "-,5" is no number to the save.
ValorSqlite CelulaGravada(const FichaEmMontagem &montagem, const CampoGravado &campo, int linha,
                          int colunaGrade, const ColunaLinha &coluna) {
    if (PelaMascaraLimpa(coluna))
        return ValorGravado(campo,
                            FormataMascara(std::as_const(montagem.ArrayGrid)(linha, colunaGrade),
                                           coluna.mascaraLimpa));
    if (!campo.texto)
        if (const auto numero = montagem.ArrayGrid.NumeroSemTexto(linha, colunaGrade))
            return NumeroGravado(campo, *numero);
    const QString &celula = std::as_const(montagem.ArrayGrid)(linha, colunaGrade);
    if (!campo.texto)
        if (const auto numero = montagem.ArrayGrid.Numero(linha, colunaGrade);
            numero && !SinalSemInteiros(celula))
            return NumeroGravado(campo, *numero);
    return ValorGravado(campo, celula);
}

} // namespace

bool MesmoValorGravado(const QVariant &guardado, const QVariant &novo, const ColunaEsquema &c) {
    // Most cells are an amount over one of the same type, as the store reads it and the save
    // makes it: compared as such (a text column compares integers' texts, alike when they are).
    const QMetaType tipo = guardado.metaType();
    if (tipo == novo.metaType() && !guardado.isNull() && !novo.isNull()) {
        if (tipo == QMetaType::fromType<qlonglong>())
            return guardado.value<qlonglong>() == novo.value<qlonglong>();
        if (tipo == QMetaType::fromType<double>() && !c.DeTexto())
            return guardado.value<double>() == novo.value<double>();
    }
    if (guardado.isNull() || novo.isNull())
        return guardado.isNull() == novo.isNull();
    if (c.DeTexto())
        return guardado.toString() == novo.toString();
    const auto inteiro = [](const QVariant &v, qlonglong &n) {
        bool ok = false;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            n = v.toLongLong();
            return true;
        case QMetaType::QString:
            n = v.toString().toLongLong(&ok);
            return ok;
        default:
            return false;
        }
    };
    qlonglong a = 0, b = 0;
    if (inteiro(guardado, a) && inteiro(novo, b))
        return a == b;
    bool numeroGuardado = false, numeroNovo = false;
    const double x = guardado.toDouble(&numeroGuardado);
    const double y = novo.toDouble(&numeroNovo);
    if (numeroGuardado && numeroNovo)
        return x == y;
    return guardado.typeId() == novo.typeId() && guardado == novo;
}

bool MesmoValorGravado(const ValorSqlite &guardado, const ValorSqlite &novo,
                       const ColunaEsquema &c) {
    // Most columns hold an integer over an integer, or an amount over one of the same type:
    // compared as such, as the variants' compare does.
    if (guardado.index() == novo.index()) {
        if (const qint64 *a = std::get_if<qint64>(&guardado))
            return *a == *std::get_if<qint64>(&novo);
        if (std::holds_alternative<std::monostate>(guardado))
            return true;
        if (const double *x = std::get_if<double>(&guardado); x && !c.DeTexto())
            return *x == *std::get_if<double>(&novo);
        if (const QString *t = std::get_if<QString>(&guardado); t && c.DeTexto())
            return *t == *std::get_if<QString>(&novo);
    } else if (std::holds_alternative<std::monostate>(guardado) ||
               std::holds_alternative<std::monostate>(novo)) {
        return false;
    }
    return MesmoValorGravado(VarianteDe(guardado), VarianteDe(novo), c);
}

namespace {

using ColunasMudadas = QVarLengthArray<int, 64>;

// The columns of a kept row whose new value differs from the kept one (a counter aside).
ColunasMudadas Diferencas(const TabelaFicha &tabela, ValoresLinha guardada, ValoresLinha nova) {
    Q_ASSERT(qsizetype(guardada.size()) == tabela.colunas.size() &&
             qsizetype(nova.size()) == tabela.colunas.size());
    ColunasMudadas mudadas;
    for (int c = 0; c < tabela.colunas.size(); ++c)
        if (!tabela.colunas[c].contador &&
            !MesmoValorGravado(guardada[std::size_t(c)], nova[std::size_t(c)], tabela.colunas[c]))
            mudadas.append(c);
    return mudadas;
}

// Whether the sheet may be saved now: only the one the value holds fully loaded, and not
// while a message box is up, when the save waits for the box to close.
bool GravacaoLiberada(const FichaEmMontagem &montagem, const QString &ficha, bool mensagemAberta) {
    if (mensagemAberta) {
        GravacaoAdiada = ficha;
        return false;
    }
    if (ficha.isEmpty() || ficha != montagem.FichaCarregada)
        return false;
    if (GravacaoAdiada == ficha)
        GravacaoAdiada.clear();
    return true;
}

// The value field of a line of LinhasFicha and how its cells are written (none without an item).
struct DestinoDaLinha {
    int coluna = -1;
    CampoGravado campo;
};

std::vector<DestinoDaLinha> DestinosDasLinhas(const FichaEmMontagem &montagem,
                                              const TabelaFicha &tabela) {
    std::vector<DestinoDaLinha> destinos(std::size_t(montagem.LinhasFicha.size()));
    for (int j = 0; j < montagem.LinhasFicha.size(); ++j)
        if (const int item = montagem.LinhasFicha[j].item) {
            DestinoDaLinha &d = destinos[std::size_t(j)];
            d.coluna = tabela.ColunaDoItem(item);
            d.campo = CampoGravado(tabela.colunas[d.coluna]);
        }
    return destinos;
}

// A new row of the table at the end of valores: each column's default, then the key and header
// fields; where it starts.
ValorSqlite *RegistroComChaves(std::vector<ValorSqlite> &valores, const TabelaFicha &tabela,
                               ChavesDoRegistro &&chaves) {
    const std::size_t inicio = valores.size();
    valores.insert(valores.end(), tabela.padroes.begin(), tabela.padroes.end());
    ValorSqlite *const linha = valores.data() + inicio;
    for (auto &[k, valor] : chaves.valores)
        linha[tabela.chaves[k]] = std::move(valor);
    return linha;
}

// The cells of a grid column into the row's value fields, but for the lines that are protected
// and neither transported nor totals. The column's rules have run: its lists stay as they are
// while its cells are read.
void CopiaCelulasDaColuna(const FichaEmMontagem &montagem, ValorSqlite *linha, int colunaGrade,
                          const std::vector<DestinoDaLinha> &destinos) {
    ListasDaGrade listas(montagem, colunaGrade);
    const int colunaValor = ColunaValorDaGrade(montagem, colunaGrade);
    for (int j = 0; j < montagem.LinhasFicha.size(); ++j) {
        const LinhaFicha &l = std::as_const(montagem.LinhasFicha)[j];
        if (l.item == 0 || (listas.protegidas.Contem(j) && !listas.transportadas.Contem(j) &&
                            !listas.totais.Contem(j)))
            continue;
        const DestinoDaLinha &d = destinos[std::size_t(j)];
        linha[d.coluna] = CelulaGravada(montagem, d.campo, j, colunaGrade, l.Coluna(colunaValor));
    }
}

} // namespace

QList<QPair<QString, QVariant>> Preenche_Chaves_Registro(const FichaEmMontagem &montagem,
                                                         int colunaGrade, const QString &ficha) {
    const std::shared_ptr<const TabelaFicha> tabela =
        TabelaFichaDe(montagem.RegConfigFicha.No_Tabela);
    QList<QPair<QString, QVariant>> campos;
    for (const auto &[i, valor] : ChavesDaColuna(montagem, *tabela, colunaGrade, ficha).valores)
        campos.append({tabela->colunas[tabela->chaves[i]].nome, VarianteDe(valor)});
    return campos;
}

QVariant Grava_Valor_Linha(const ColunaEsquema &campo, const QString &valor) {
    return VarianteDe(ValorGravado(CampoGravado(campo), valor));
}

namespace {

// The rows of the sheet from the value's grid, one for each grid column that keeps one, with the
// line rules run for each column first (computing it too, unless it was just computed).
LinhasDaFicha LinhasDaGrade(FichaEmMontagem &montagem, const QString &ficha,
                            const std::shared_ptr<const TabelaFicha> &descrita,
                            const QVariantList &selecao, bool calculadas) {
    const TabelaFicha &tabela = *descrita;
    const std::vector<DestinoDaLinha> destinos = DestinosDasLinhas(montagem, tabela);
    const RegrasGravacao regras = RegrasGravacaoDe(ficha);
    LinhasDaFicha linhas{ficha, selecao, descrita, {}, {}};
    linhas.valores.reserve(
        std::size_t(std::max(0, montagem.ArrayGrid.UltimaColuna() - PrimeiraColunaValor + 1)) *
        std::size_t(tabela.colunas.size()));
    for (int i = PrimeiraColunaValor; i <= montagem.ArrayGrid.UltimaColuna(); ++i) {
        ChavesDoRegistro chaves = ChavesDaColuna(montagem, tabela, i, ficha);
        if (!regras.TemRegistro(chaves.periodo.mes, chaves.periodo.coluna))
            continue;
        const PeriodoDoRegistro periodo = chaves.periodo;
        ValorSqlite *const linha = RegistroComChaves(linhas.valores, tabela, std::move(chaves));
        ExecutaRegrasGravacao(montagem, ficha, regras, periodo, i, calculadas);
        for (const CampoDeOpcao &opcao : regras.opcoes)
            linha[tabela.ColunaExigida(opcao.campo)] = TipadoDe(QVariant(montagem.*opcao.opcao));
        CopiaCelulasDaColuna(montagem, linha, i, destinos);
    }
    return linhas;
}

// A save in four steps: the rows from the grid; which kept rows they go over and what differs;
// the writes, with the transported values, under one commit; the rows kept as written.
bool GravaFicha(FichaEmMontagem &montagem, const QString &ficha, bool calculadas) {
    if (!GravacaoLiberada(montagem, ficha, MensagemAberta))
        return false;
    const SelecaoFicha selecao = Monta_Where_Ficha(montagem, ficha);
    if (selecao.semRegistroPai)
        return false;
    const std::shared_ptr<const TabelaFicha> descrita =
        TabelaFichaDe(montagem.RegConfigFicha.No_Tabela);
    const TabelaFicha &tabela = *descrita;

    LinhasDaFicha gravadas = LinhasDaGrade(montagem, ficha, descrita, selecao.valores, calculadas);
    const qsizetype novas = qsizetype(gravadas.valores.size()) / qMax(1, tabela.colunas.size());

    // The load kept the sheet's rows; they still are the table's unless the table was written
    // since (they were dropped) or the sheet's selection has changed (another establishment or
    // company), when they are written anew. Each new row goes over the kept row of its rank.
    const std::shared_ptr<const LinhasDaFicha> carregadas = LinhasCarregadasDe(montagem);
    Q_ASSERT(!carregadas || carregadas->ficha == montagem.FichaCarregada);
    const bool mesmasLinhas =
        carregadas && carregadas->tabela == descrita && carregadas->selecao == selecao.valores;
    const std::shared_ptr<const LinhasDaFicha> guardadas =
        mesmasLinhas ? carregadas : std::make_shared<const LinhasDaFicha>();
    const qsizetype sobrepostas = qMin(novas, guardadas->rowids.size());
    std::vector<ColunasMudadas> mudadas(static_cast<std::size_t>(sobrepostas));
    std::vector<LinhaEscrita> escritas(static_cast<std::size_t>(novas));
    for (qsizetype k = 0; k < novas; ++k) {
        LinhaEscrita &e = escritas[std::size_t(k)];
        e.valores = gravadas.Linha(k);
        if (k < sobrepostas) {
            ColunasMudadas &m = mudadas[std::size_t(k)];
            m = Diferencas(tabela, guardadas->Linha(k), e.valores);
            e.rowid = guardadas->rowids[k];
            e.mudadas = m;
        }
    }
    const std::span<const qint64> sobrando =
        std::span<const qint64>(guardadas->rowids).subspan(std::size_t(sobrepostas));

    Transacao transacao;
    gravadas.rowids = EscreveLinhas(tabela.escrita, tabela.colunas,
                                    mesmasLinhas ? nullptr : &selecao.valores, escritas, sobrando);
    GravaTransportes(montagem.aTransportes, ficha);
    transacao.Confirma();

    GuardaLinhasCarregadas(montagem, std::move(gravadas));
    MarcaFichasDependentes(ficha);
    return true;
}

} // namespace

bool Grava_Ficha(FichaEmMontagem &montagem, const QString &ficha) {
    return GravaFicha(montagem, ficha, false);
}

bool Grava_Ficha_Calculada(FichaEmMontagem &montagem, const QString &ficha) {
    return GravaFicha(montagem, ficha, true);
}

namespace {

// The value of the open window, none without one.
FichaEmMontagem *MontagemAberta() {
    return GridFicha ? GridFicha->Montagem() : nullptr;
}

} // namespace

void Grava_Ficha_Adiada() {
    if (GravacaoAdiada.isEmpty() || MensagemAberta)
        return;
    const QString ficha = GravacaoAdiada;
    GravacaoAdiada.clear();
    if (FichaEmMontagem *montagem = MontagemAberta())
        Grava_Ficha(*montagem, ficha);
}

void Grava_Ficha_Corrente() {
    FichaEmMontagem *montagem = MontagemAberta();
    const PerfilFicha perfil = PerfilDaFicha(FichaCorrente);
    if (!montagem || !perfil.gravadaPelaGrade || JanelaImpeditivaAberta())
        return;
    if (perfil.pai != RegistroPai::Empresa || !atualizaLucroLiquido) {
        Grava_Ficha(*montagem, FichaCorrente);
        return;
    }
    // The company's net profit and the rows it comes from go under one commit.
    Transacao transacao;
    atualizaLucroLiquido(*montagem);
    Grava_Ficha(*montagem, FichaCorrente);
    transacao.Confirma();
}

void MarcaFichasDependentes(const QString &ficha) {
    for (const int marca : PerfilDaFicha(ficha).dependentes)
        aFichaAlterada.at(marca) = 1;
}

void InstalaMotorFichas() {
    DefineAposMensagem([] {
        // Nobody is left to receive the error of a save made after its box closed.
        try {
            Grava_Ficha_Adiada();
        } catch (const ErroZovi &erro) {
            MostraCaixa(
                TextoDoErro(erro.Numero, QString::number(erro.Numero) + " - " + erro.Descricao),
                Caixa::Ok, TituloAplicacao);
        }
    });
}

void DefineJanelaImpeditivaAberta(std::function<bool()> aberta) {
    janelaImpeditivaAberta = std::move(aberta);
}

bool JanelaImpeditivaAberta() {
    return janelaImpeditivaAberta && janelaImpeditivaAberta();
}

void DefineAtualizaLucroLiquido(std::function<void(const FichaEmMontagem &)> atualiza) {
    atualizaLucroLiquido = std::move(atualiza);
}

} // namespace zovi
