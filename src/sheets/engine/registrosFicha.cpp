#include "sheets/engine/registrosFicha.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/colunasPeriodo.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/gradeFicha.h"
#include "sheets/engine/leiturasFichas.h"
#include "sheets/engine/marcasFichas.h"
#include "sheets/engine/regrasGravacao.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/engine/totaisFicha.h"
#include "store/avisosMudanca.h"
#include "store/camposLinha.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/perfilFicha.h"
#include "store/transportes.h"

#include <QHash>
#include <QSqlQuery>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace zovi {

namespace {

// Sheet 47 keeps the texts of its book lines, after its 18th row, as typed.
const QString FichaLucrosAcumulados = "47";
constexpr int UltimaLinhaNumerica47 = 18;

std::function<bool()> janelaImpeditivaAberta;
std::function<void(const FichaEmMontagem &)> atualizaLucroLiquido;

// The masks whose cells are loaded and saved through the clean mask: percentages, dates and
// registration numbers. The text masks below all start with "@". lida is the display mask's
// analysis.
bool Especial(const ColunaLinha &coluna, const MascaraLida &lida) {
    const QStringView m(coluna.mascaraExibicao);
    return (m.startsWith(u'@') && (m.startsWith(u"@@.@@@") || m.startsWith(u"@@/@@/"))) ||
           TemPorcento(lida);
}
bool Especial(const ColunaLinha &coluna) {
    return Especial(coluna, coluna.LidaExibicao());
}

bool EspecialAoZerar(const QString &mascara) {
    if (!mascara.startsWith('@'))
        return false;
    const QStringView inicio = QStringView(mascara).left(6);
    return inicio == u"@@/@@/" || inicio == u"@@@.@@" || inicio == u"@@.@@@" ||
           mascara == u"@@/@@/@@@@";
}

// The line's state in the value column that a grid column shows.
const ColunaLinha &ColunaDaGrade(const FichaEmMontagem &montagem, const LinhaFicha &linha,
                                 int colunaGrade) {
    return linha.Coluna(ColunaValorDaGrade(montagem, colunaGrade));
}

bool ValorZero(const QVariant &valor, const ColunaEsquema &campo) {
    if (valor.isNull())
        return true;
    if (!campo.DeTexto())
        return Moeda::DeVariant(valor).EhZero();
    const QString texto = valor.toString().trimmed();
    const auto numero = Moeda::DeTexto(texto);
    return texto.isEmpty() || (numero && numero->EhZero());
}

// A stored value as the grid keeps it: amounts as pt-BR numbers, texts as they are.
QString TextoArmazenado(const QVariant &valor, const ColunaEsquema &campo) {
    if (campo.DeTexto() || valor.isNull())
        return valor.toString();
    return Moeda::DeVariant(valor).TextoRegional();
}

// What a key or header field of a sheet's table holds.
enum class PapelChave {
    Declaracao,
    Estabelecimento,
    Ficha,
    Mes,
    Trimestre,
    Coluna,
    FormaCalculo,
    PJEnquadrada,
    Escrituracao,
    Empresa,
    Nenhum,
};

PapelChave PapelDaChave(const QString &campo) {
    static const QHash<QString, PapelChave> papeis = {
        {"In_Declaracao", PapelChave::Declaracao},
        {"In_Seq_Estabelecimento", PapelChave::Estabelecimento},
        {"In_Ficha", PapelChave::Ficha},
        {"In_Mes", PapelChave::Mes},
        {"In_Trimestre", PapelChave::Trimestre},
        {"In_Coluna", PapelChave::Coluna},
        {"In_Forma_Calc", PapelChave::FormaCalculo},
        {"In_PJ_Enquadrada", PapelChave::PJEnquadrada},
        {"In_Escrituracao", PapelChave::Escrituracao},
        {"In_Seq_Empresa", PapelChave::Empresa},
    };
    return papeis.value(campo, PapelChave::Nenhum);
}

// The value a column's default literal in the schema stands for: NULL, a quoted text or a
// number, as the database builder writes them.
QVariant ValorPadrao(const QVariant &literal) {
    if (literal.isNull())
        return {};
    const QString texto = literal.toString().trimmed();
    if (texto.compare(u"NULL", Qt::CaseInsensitive) == 0)
        return {};
    if (texto.size() >= 2 && texto.startsWith(u'\'') && texto.endsWith(u'\''))
        return texto.mid(1, texto.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    bool numero = false;
    if (const qlonglong inteiro = texto.toLongLong(&numero); numero)
        return inteiro;
    if (const double real = texto.toDouble(&numero); numero)
        return real;
    return texto;
}

// A sheet's table as its loads and saves use it: its columns in table order with what an insert
// that names none of them gives each, the key and header fields before the first value field
// with their roles, each item's value field, the filter of a sheet's rows and the statements
// over them. Made once per table (TabelaFichaDe), from the schema alone.
struct TabelaFicha {
    QString tabela; // as the database names it
    QList<ColunaEsquema> colunas;
    std::vector<ValorSqlite> padroes;
    QList<int> chaves;            // the key and header fields, as columns
    QList<PapelChave> papeis;     // what each of them holds
    QHash<int, int> colunaDoItem; // the value field named as CampoDaLinha names the item
    QList<PapelChave> papeisFiltro;
    QString filtro;        // " WHERE ..." over the leading key fields that select a sheet's rows
    QString consulta;      // rowid and every column of the selected rows, in their order
    QString exclusao;      // the DELETE of the selected rows
    QString insercao;      // one row, every column but a counter
    QString atualizacao;   // "UPDATE tabela SET ", before the columns that change
    QString exclusaoLinha; // one row by its rowid
    // The period fields that a loaded row's rules read (-1: the table lacks it).
    int colunaMes = -1;
    int colunaTrimestre = -1;

    int Coluna(const QString &nome) const { return PosicaoColuna(tabela, nome); }
    // A column the table must have; its absence throws ErroZovi 3265.
    int ColunaExigida(const QString &nome) const {
        const int coluna = Coluna(nome);
        if (coluna < 0)
            throw ErroZovi(Erro::CampoNaoEncontrado,
                           "Item não encontrado nesta coleção: " + tabela + "." + nome);
        return coluna;
    }
    int ColunaDoItem(int item) const {
        const auto it = colunaDoItem.constFind(item);
        return it != colunaDoItem.constEnd() ? *it : ColunaExigida(CampoDaLinha(item));
    }
};

std::shared_ptr<const TabelaFicha> DescreveTabela(const QString &noTabela) {
    auto t = std::make_shared<TabelaFicha>();
    t->tabela = NomeTabela(noTabela);
    t->colunas = ColunasTabela(t->tabela);
    for (const QVariant &literal : PadroesColunas(t->tabela))
        t->padroes.push_back(TipadoDe(ValorPadrao(literal)));
    QStringList nomes, filtro, insercao;
    bool valores = false;
    bool selecao = true;
    // The period fields, as Coluna finds them: the first of the name, case aside.
    int colunaColuna = -1;
    const std::pair<QStringView, int *> periodos[] = {{u"In_Mes", &t->colunaMes},
                                                      {u"In_Trimestre", &t->colunaTrimestre},
                                                      {u"In_Coluna", &colunaColuna}};
    for (int c = 0; c < t->colunas.size(); ++c) {
        const ColunaEsquema &coluna = t->colunas[c];
        nomes.append(coluna.nome);
        for (const auto &[nome, posicao] : periodos)
            if (*posicao < 0 && coluna.nome.compare(nome, Qt::CaseInsensitive) == 0)
                *posicao = c;
        if (!coluna.contador)
            insercao.append(coluna.nome);
        selecao = selecao &&
                  (coluna.nome == u"In_Declaracao" || coluna.nome == u"In_Ficha" ||
                   coluna.nome == u"In_Seq_Estabelecimento" || coluna.nome == u"In_Seq_Empresa");
        if (selecao) {
            filtro.append(coluna.nome + " = ?");
            t->papeisFiltro.append(PapelDaChave(coluna.nome));
        }
        valores = valores || CampoDeLinha(coluna.nome);
        if (!valores) {
            t->chaves.append(c);
            t->papeis.append(PapelDaChave(coluna.nome));
            continue;
        }
        if (const int item = ItemDoCampo(coluna.nome); item >= 0 && !t->colunaDoItem.contains(item))
            t->colunaDoItem.insert(item, c);
    }
    if (!filtro.isEmpty())
        t->filtro = " WHERE " + filtro.join(" AND ");
    QStringList ordem;
    for (const int c : {t->colunaMes, t->colunaTrimestre, colunaColuna})
        if (c >= 0)
            ordem.append(t->colunas[c].nome);
    t->consulta = "SELECT rowid, " + nomes.join(", ") + " FROM " + t->tabela + t->filtro +
                  (ordem.isEmpty() ? QString() : " ORDER BY " + ordem.join(", "));
    t->exclusao = "DELETE FROM " + t->tabela + t->filtro;
    t->insercao = "INSERT INTO " + t->tabela + " (" + insercao.join(", ") + ") VALUES (" +
                  ListaMarcadores(insercao.size()) + ")";
    t->exclusaoLinha = "DELETE FROM " + t->tabela + " WHERE rowid = ?";
    t->atualizacao = "UPDATE " + t->tabela + " SET ";
    return t;
}

// The table of a sheet by the dictionary's name of it, built from the schema.
Guardados<QString, std::shared_ptr<const TabelaFicha>> TabelasFichas{TabelasLidas::Nenhuma()};

std::shared_ptr<const TabelaFicha> TabelaFichaDe(const QString &noTabela) {
    auto &tabelas = TabelasFichas.Itens();
    auto it = tabelas.constFind(noTabela);
    if (it == tabelas.constEnd())
        it = tabelas.insert(noTabela, DescreveTabela(noTabela));
    return *it;
}

// A row's columns, in table order.
using ValoresLinha = std::span<const ValorSqlite>;

// The rows of the sheet that a value holds (FichaCarregada), as the table holds them:
// each row's rowid and every column's value. Set by the load and by every save of the sheet,
// dropped by the next load; the save writes only what differs from them.
struct LinhasDaFicha {
    QString ficha;
    QVariantList selecao; // the values that selected them
    std::shared_ptr<const TabelaFicha> tabela;
    QList<qint64> rowids;
    std::vector<ValorSqlite> valores; // the rows one after another, each as wide as the table

    ValoresLinha Linha(qsizetype k) const {
        const auto n = std::size_t(tabela->colunas.size());
        return ValoresLinha(valores).subspan(std::size_t(k) * n, n);
    }
};
} // namespace

// The rows of a loaded sheet as their table holds them, in the value that loaded them: told of
// the writes of their table and of the connection, as the store makes them (another path's, or a
// save undone with its transaction), which drop them, so that the next save writes the rows anew.
// Made anew by each load and save; the copies of a value share it.
class LinhasCarregadas final : public OuvinteMudancas {
public:
    explicit LinhasCarregadas(LinhasDaFicha lidas)
        : OuvinteMudancas(TabelasLidas({lidas.tabela->tabela})),
          linhas(std::make_shared<const LinhasDaFicha>(std::move(lidas))) {}
    void Mudou(const Mudanca &) override { linhas.reset(); }

    std::shared_ptr<const LinhasDaFicha> linhas;
};

namespace {

// Keeps the rows in the value; they are all its selection's rows of the table, and serve as well
// the readings of the sheet's lines by other sheets when no other key than the declaration's and
// the sheet's selects them.
void GuardaLinhasCarregadas(FichaEmMontagem &montagem, LinhasDaFicha linhas) {
    SelecaoDosRegistros selecao;
    bool simples = true;
    for (const PapelChave papel : linhas.tabela->papeisFiltro) {
        selecao.porDeclaracao = selecao.porDeclaracao || papel == PapelChave::Declaracao;
        selecao.porFicha = selecao.porFicha || papel == PapelChave::Ficha;
        simples = simples && (papel == PapelChave::Declaracao || papel == PapelChave::Ficha);
    }
    auto carregadas = std::make_shared<LinhasCarregadas>(std::move(linhas));
    if (simples) {
        const std::shared_ptr<const LinhasDaFicha> &guardadas = carregadas->linhas;
        GuardaRegistrosDaFicha(
            guardadas->ficha, guardadas->tabela->tabela, selecao,
            std::shared_ptr<const std::vector<ValorSqlite>>(guardadas, &guardadas->valores),
            std::size_t(guardadas->tabela->colunas.size()));
    }
    montagem.LinhasLidas = std::move(carregadas);
}

// The value's kept rows, none after a write of their table.
std::shared_ptr<const LinhasDaFicha> LinhasCarregadasDe(const FichaEmMontagem &montagem) {
    return montagem.LinhasLidas ? montagem.LinhasLidas->linhas : nullptr;
}

// Whether rows are in one list of a value column, asked for rows in increasing order: a walk
// along the list rather than a search for each row. The list must not change meanwhile.
class PercursoLista {
public:
    PercursoLista() = default;
    explicit PercursoLista(const ListaLinhas &lista) : atual(lista.begin()), fim(lista.end()) {}
    bool Contem(int linha) {
        while (atual != fim && *atual < linha)
            ++atual;
        return atual != fim && *atual == linha;
    }

private:
    QList<int>::const_iterator atual{};
    QList<int>::const_iterator fim{};
};

// The protected, transported and total lists of the value column that a grid column shows, as
// Linha_E_Protegida, Linha_E_Transporte and Linha_E_Total read them (all empty without one).
struct ListasDaGrade {
    ListasDaGrade(const FichaEmMontagem &montagem, int colunaGrade) {
        if (const int n = ColunaValorDaGrade(montagem, colunaGrade)) {
            const ListasColuna &l = montagem.ListasDaColuna(n);
            protegidas = PercursoLista(l.Protegidas);
            transportadas = PercursoLista(l.Transportadas);
            totais = PercursoLista(l.Totais);
        }
    }
    PercursoLista protegidas, transportadas, totais;
};

// Header options and line rules of the period that a loaded row holds. The options are read
// from the fields the save writes them to: the key fields by their role (ChavesDaColuna), the
// value fields that the save rules name.
void EstadoDoRegistro(FichaEmMontagem &montagem, const QString &ficha, const RegrasGravacao &regras,
                      ValoresLinha linha, const TabelaFicha &tabela, int colunaGrade) {
    const auto campo = [&](int c) {
        return c >= 0 && std::size_t(c) < linha.size() ? VarianteDe(linha[std::size_t(c)])
                                                       : QVariant();
    };
    for (qsizetype i = 0; i < tabela.papeis.size(); ++i) {
        const auto valor = [&] { return campo(tabela.chaves[i]).toString(); };
        switch (tabela.papeis[i]) {
        case PapelChave::FormaCalculo: {
            const int mes = campo(tabela.colunaMes).toInt();
            if (mes < 1 || mes > 12)
                throw ErroZovi(Erro::IndiceForaDoIntervalo,
                               QString("Mês inválido na ficha %1: %2").arg(ficha).arg(mes));
            montagem.aFormaCalculoMensal[mes] = valor();
            break;
        }
        case PapelChave::PJEnquadrada:
            // Sheet 38B keeps its rows in 38A's table but has no option: its save writes none.
            if (ficha == u"38A")
                montagem.PJEnquadrada38A = valor();
            break;
        case PapelChave::Escrituracao:
            montagem.Escrituracao56B = valor();
            break;
        default:
            break;
        }
    }
    for (const CampoDeOpcao &opcao : regras.opcoes)
        montagem.*opcao.opcao = campo(tabela.Coluna(opcao.campo)).toString();
    if (regras.periodo == PeriodoRegras::Nenhum)
        return;
    const int periodo =
        campo(regras.periodo == PeriodoRegras::Mes ? tabela.colunaMes : tabela.colunaTrimestre)
            .toInt();
    montagem.UltimaColunaRegras = RegrasPendentes;
    ExecutaRegrasLinhas(montagem, ficha, periodo, colunaGrade, true);
}

void CarregaRegistros(FichaEmMontagem &montagem, const QString &ficha) {
    MatrizGrade &grid = montagem.ArrayGrid;
    const QList<LinhaFicha> &linhas = montagem.LinhasFicha;
    const RegrasGravacao regras = RegrasGravacaoDe(ficha);
    int coluna = PrimeiraColunaComRegistro(montagem, regras);
    const SelecaoFicha selecao = Monta_Where_Ficha(montagem, ficha);
    LinhasDaFicha lidas{
        ficha, selecao.valores, TabelaFichaDe(montagem.RegConfigFicha.No_Tabela), {}, {}};
    const TabelaFicha &tabela = *lidas.tabela;
    const bool ficha47 = ficha == FichaLucrosAcumulados && montagem.QtdColunasValor == 1;
    // A row to a grid column at most: more are refused below.
    lidas.valores.reserve(std::size_t(std::max(grid.UltimaColuna() - coluna + 1, 0)) *
                          std::size_t(tabela.colunas.size()));
    PercorreConsulta(tabela.consulta, selecao.valores, [&](const LinhaConsulta &q) {
        lidas.rowids.append(q.Inteiro(0));
        q.AcrescentaTipados(1, lidas.valores);
    });
    if (!lidas.rowids.isEmpty() && tabela.papeis.contains(PapelChave::FormaCalculo))
        montagem.aFormaCalculoMensal.fill("0");
    // Each line's value field, found at the first row.
    std::vector<int> colunasLinhas;
    if (!lidas.rowids.isEmpty()) {
        colunasLinhas.assign(std::size_t(linhas.size()), -1);
        for (int j = 0; j < linhas.size(); ++j)
            if (const int item = linhas[j].item)
                colunasLinhas[std::size_t(j)] = tabela.ColunaDoItem(item);
    }
    for (qsizetype k = 0; k < lidas.rowids.size(); ++k) {
        const ValoresLinha registro = lidas.Linha(k);
        if (coluna > grid.UltimaColuna())
            throw ErroZovi(Erro::IndiceForaDoIntervalo,
                           "A ficha " + ficha + " tem mais registros que períodos");
        EstadoDoRegistro(montagem, ficha, regras, registro, tabela, coluna);
        // The rules have run: the lists of the column stay as they are while its cells are filled.
        ListasDaGrade listas(montagem, coluna);
        const int colunaValor = ColunaValorDaGrade(montagem, coluna);
        for (int j = 0; j < linhas.size(); ++j) {
            const LinhaFicha &linha = linhas[j];
            if (linha.item == 0 || (listas.protegidas.Contem(j) && !listas.totais.Contem(j))) {
                grid(j, coluna).clear();
                continue;
            }
            const int c = colunasLinhas[std::size_t(j)];
            const ColunaEsquema &campo = tabela.colunas[c];
            const ValorSqlite &valor = registro[std::size_t(c)];
            const ColunaLinha &colunaLinha = linha.Coluna(colunaValor);
            const QString &mascara = colunaLinha.mascaraExibicao;
            const MascaraLida &lida = colunaLinha.LidaExibicao();
            if (montagem.QtdColunasValor < 3 && Especial(colunaLinha, lida)) {
                const QVariant lido = VarianteDe(valor);
                grid(j, coluna) = ValorZero(lido, campo) && mascara.startsWith('@')
                                      ? " "
                                      : TextoArmazenado(lido, campo);
            } else if (ficha47 && j > UltimaLinhaNumerica47)
                grid(j, coluna) = TextoArmazenado(VarianteDe(valor), campo);
            else if (campo.DeTexto())
                grid(j, coluna) = FormataMascara(VarianteDe(valor).toString(), mascara);
            else
                // The grid keeps the amount's reading: formulas and the save read it unparsed.
                grid.FormataCelula(j, coluna, MoedaArmazenada(valor), lida);
        }
        ++coluna;
    }
    if (lidas.rowids.isEmpty()) {
        if (grid.UltimaColuna() >= PrimeiraColunaValor)
            MostraCaixa("Erro na rotina de criação de registros da ficha " + ficha, Caixa::Ok,
                        TituloAplicacao);
        Zera_Grid_Ficha(montagem);
    }
    CarregaTransportes(ficha);
    GuardaLinhasCarregadas(montagem, std::move(lidas));
    montagem.FichaCarregada = ficha;
}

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
    if (Especial(coluna))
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

// Adds a row with every column's value but a counter's; its rowid.
qint64 InsereLinha(const TabelaFicha &tabela, ValoresLinha linha) {
    QVariantList valores;
    valores.reserve(qsizetype(linha.size()));
    for (int c = 0; c < tabela.colunas.size(); ++c)
        if (!tabela.colunas[c].contador)
            valores.append(VarianteDe(linha[std::size_t(c)]));
    return ExecutaInsercao(tabela.insercao, valores);
}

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

// Rewrites the changed columns of a kept row in one statement. A row no longer there is added
// again.
void AtualizaLinha(const TabelaFicha &tabela, qint64 &rowid, ValoresLinha nova,
                   const ColunasMudadas &mudadas) {
    Q_ASSERT(!mudadas.isEmpty());
    // Written in place from the columns' names: a row of a sheet often changes many columns at
    // once.
    constexpr QStringView Fim = u" WHERE rowid = ?";
    constexpr QStringView Virgula = u", ";
    constexpr QStringView Marcador = u" = ?";
    qsizetype tamanho = tabela.atualizacao.size() + Fim.size() - Virgula.size();
    for (const int c : mudadas)
        tamanho += Virgula.size() + tabela.colunas[c].nome.size() + Marcador.size();
    QString texto(tamanho, Qt::Uninitialized);
    QChar *fim = texto.data();
    const auto escreve = [&fim](QStringView parte) {
        fim = std::copy(parte.begin(), parte.end(), fim);
    };
    escreve(tabela.atualizacao);
    for (qsizetype k = 0; k < mudadas.size(); ++k) {
        if (k > 0)
            escreve(Virgula);
        escreve(tabela.colunas[mudadas[k]].nome);
        escreve(Marcador);
    }
    escreve(Fim);
    Q_ASSERT(fim == texto.constData() + texto.size());
    // Only the values written are made variants.
    QVarLengthArray<QVariant, 64> ligados;
    for (const int c : mudadas)
        ligados.append(VarianteDe(nova[std::size_t(c)]));
    ligados.append(QVariant(rowid));
    QVarLengthArray<const QVariant *, 64> valores;
    for (const QVariant &valor : ligados)
        valores.append(&valor);
    if (ExecutaComando(texto, ValoresLigados(valores.constData(), size_t(valores.size()))) == 0)
        rowid = InsereLinha(tabela, nova);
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

SelecaoFicha Monta_Where_Ficha(const FichaEmMontagem &montagem, const QString &ficha) {
    const std::shared_ptr<const TabelaFicha> tabela =
        TabelaFichaDe(montagem.RegConfigFicha.No_Tabela);
    SelecaoFicha selecao;
    selecao.tabela = tabela->tabela;
    selecao.filtro = tabela->filtro;
    selecao.valores.reserve(tabela->papeisFiltro.size());
    for (const PapelChave papel : tabela->papeisFiltro) {
        switch (papel) {
        case PapelChave::Declaracao:
            selecao.valores.append(RegDeclaracao.In_Declaracao);
            break;
        case PapelChave::Ficha:
            selecao.valores.append(ficha);
            break;
        case PapelChave::Estabelecimento:
            selecao.valores.append(RegEstabelecimento.In_Seq_Estabelecimento);
            selecao.semRegistroPai = RegEstabelecimento.In_Seq_Estabelecimento == 0;
            break;
        default: // In_Seq_Empresa, the only other field of a filter
            selecao.valores.append(SeqEmpresaCorrente);
            selecao.semRegistroPai = SeqEmpresaCorrente == 0;
            break;
        }
    }
    return selecao;
}

void Carrega_Registros_Ficha(FichaEmMontagem &montagem, const QString &ficha) {
    montagem.FichaCarregada.clear();
    montagem.LinhasLidas.reset();
    try {
        CarregaRegistros(montagem, ficha);
    } catch (const ErroZovi &erro) {
        montagem.FichaCarregada.clear();
        montagem.LinhasLidas.reset();
        MostraCaixa(QString::number(erro.Numero) + " - " + erro.Descricao, Caixa::Ok,
                    TituloAplicacao);
    }
}

void Zera_Grid_Ficha(FichaEmMontagem &montagem) {
    for (int c = PrimeiraColunaValor; c <= montagem.ArrayGrid.UltimaColuna(); ++c) {
        for (int j = 0; j < montagem.ArrayGrid.Linhas(); ++j)
            montagem.ArrayGrid(j, c) =
                EspecialAoZerar(ColunaDaGrade(montagem, montagem.LinhasFicha[j], c).mascaraExibicao)
                    ? " "
                    : "0";
        const int n = ColunaValorDaGrade(montagem, c);
        if (n == 0)
            continue;
        for (const int j : montagem.ListasDaColuna(n).Protegidas)
            if (montagem.LinhasFicha[j].Coluna(n).captacao != CaptacaoTotal)
                montagem.ArrayGrid(j, c).clear();
    }
}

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
    std::vector<ColunasMudadas> mudadas;
    mudadas.reserve(std::size_t(sobrepostas));
    for (qsizetype k = 0; k < sobrepostas; ++k)
        mudadas.push_back(Diferencas(tabela, guardadas->Linha(k), gravadas.Linha(k)));

    Transacao transacao;
    if (!mesmasLinhas)
        ExecutaComando(tabela.exclusao, selecao.valores);
    for (qsizetype k = 0; k < novas; ++k) {
        if (k < sobrepostas) {
            qint64 rowid = guardadas->rowids[k];
            if (!mudadas[std::size_t(k)].isEmpty())
                AtualizaLinha(tabela, rowid, gravadas.Linha(k), mudadas[std::size_t(k)]);
            gravadas.rowids.append(rowid);
        } else {
            gravadas.rowids.append(InsereLinha(tabela, gravadas.Linha(k)));
        }
    }
    for (qsizetype k = novas; k < guardadas->rowids.size(); ++k)
        ExecutaComando(tabela.exclusaoLinha, {guardadas->rowids[k]});
    GravaTransportes(ficha);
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
    if (!montagem || !PerfilDaFicha(FichaCorrente).gravadaPelaGrade || JanelaImpeditivaAberta())
        return;
    if (FichaCorrente != "44" || !atualizaLucroLiquido) {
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
    static const QHash<int, QList<int>> dependentes = {
        {4, {4, 5, 6, 7, 8, 9, 10, 12, 17, 47}},
        {5, {5, 6, 7, 8, 9, 10, 12, 17, 47}},
        {6, {6, 7, 8, 9, 10, 12, 17, 47}},
        {7, {7, 8, 9, 10, 12, 17, 47}},
        {8, {8, 9, 10, 12, 17, 47}},
        {9, {9, 10, 12, 17, 47}},
        {10, {10, 12, 17}},
        {12, {12, 17}},
        {14, {14, 15, 18}},
        {15, {15, 18}},
        {17, {17, 47}},
        {18, {18}},
        {20, {20, 24}},
        {21, {21, 22, 25, 26}},
        {22, {22, 25, 26}},
        {23, {23, 27}},
        {24, {24}},
        {25, {25, 26}},
        {26, {26}},
        {27, {27}},
        {47, {47}},
    };
    for (const int marca : dependentes.value(ficha.left(2).toInt()))
        aFichaAlterada.at(marca) = 1;
}

void InstalaMotorFichas() {
    DefineAposMensagem([] {
        // Nobody is left to receive the error of a save made after its box closed.
        try {
            Grava_Ficha_Adiada();
        } catch (const ErroZovi &erro) {
            MostraCaixa(QString::number(erro.Numero) + " - " + erro.Descricao, Caixa::Ok,
                        TituloAplicacao);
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
