#include "sheets/engine/registrosFicha.h"

#include "platform/caixaMensagem.h"
#include "sheets/engine/captacaoLinhas.h"
#include "sheets/engine/configuracaoFicha.h"
#include "sheets/engine/estadoFicha.h"
#include "sheets/engine/leiturasFichas.h"
#include "sheets/engine/regrasLinhas.h"
#include "sheets/engine/totaisFicha.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"
#include "store/estadoPrograma.h"
#include "store/mascarasExibicao.h"
#include "store/mensagens.h"
#include "store/moeda.h"
#include "store/transportes.h"
#include "store/textos.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <array>
#include <deque>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace zovi {

namespace {

const QString PrefixoLinha = "Linha_";
constexpr int PrimeiraColunaValor = 2;
// Sheet 47 keeps the texts of its book lines, after its 18th row, as typed.
const QString FichaLucrosAcumulados = "47";
constexpr int UltimaLinhaNumerica47 = 18;

std::function<bool()> janelaImpeditivaAberta;
std::function<void()> atualizaLucroLiquido;

// Loads and saves ask cell after cell, mostly with the very mask asked last: it is kept here by
// its storage, which no other text can take while it is kept.
struct {
    QString mascara;
    bool especial = false;
} ultimaEspecial;

// The text masks below all start with "@": a number mask is told at its first character.
bool EspecialDeNovo(const QString &mascara) {
    const QStringView inicio = QStringView(mascara).left(6);
    ultimaEspecial.mascara = mascara;
    ultimaEspecial.especial =
        mascara.contains('%') ||
        (mascara.startsWith('@') &&
         (inicio == u"@@.@@@" || inicio == u"@@/@@/" || mascara == u"@@/@@/@@@@"));
    return ultimaEspecial.especial;
}

inline bool Especial(const QString &mascara) {
    if (MesmoArmazenamento(mascara, ultimaEspecial.mascara))
        return ultimaEspecial.especial;
    return EspecialDeNovo(mascara);
}

bool EspecialAoZerar(const QString &mascara) {
    if (!mascara.startsWith('@'))
        return false;
    const QStringView inicio = QStringView(mascara).left(6);
    return inicio == u"@@/@@/" || inicio == u"@@@.@@" || inicio == u"@@.@@@" ||
           mascara == u"@@/@@/@@@@";
}

QString CampoDoItem(int item) {
    QString numero = QString::number(item);
    if (numero.size() < 2)
        numero.prepend(u'0');
    return PrefixoLinha + numero;
}

bool CampoDeTexto(const ColunaEsquema &campo) {
    return campo.tipo == QLatin1StringView("Text") || campo.tipo == QLatin1StringView("Memo");
}

bool CampoDeValor(const QString &nome) {
    return nome.startsWith(PrefixoLinha, Qt::CaseInsensitive);
}

// The line's state in the value column that a grid column shows.
const ColunaLinha &ColunaDaGrade(const LinhaFicha &linha, int colunaGrade) {
    return linha.Coluna(ColunaValorDaGrade(colunaGrade));
}

bool ValorZero(const QVariant &valor, const ColunaEsquema &campo) {
    if (valor.isNull())
        return true;
    if (!CampoDeTexto(campo))
        return Moeda::DeVariant(valor).EhZero();
    const QString texto = valor.toString().trimmed();
    const auto numero = Moeda::DeTexto(texto);
    return texto.isEmpty() || (numero && numero->EhZero());
}

// A stored value as the grid keeps it: amounts as pt-BR numbers, texts as they are.
QString TextoArmazenado(const QVariant &valor, const ColunaEsquema &campo) {
    if (CampoDeTexto(campo) || valor.isNull())
        return valor.toString();
    return Moeda::DeVariant(valor).TextoRegional();
}

// The text of a line's last amount through its mask, with its reading: a line mostly shows one
// mask, and often one amount, column after column.
struct UltimoFormatado {
    Moeda valor;
    QString mascara;
    MoedaMostrada mostrada;
    bool feito = false;
};

const MoedaMostrada &MoedaDaLinha(const QVariant &valor, const QString &mascara,
                                  UltimoFormatado &ultimo) {
    // Stored amounts are whole numbers of ten-thousandths, as Moeda::DeVariant reads them first.
    const qlonglong *bruto = InteiroDoValor(valor);
    const Moeda numero = bruto ? Moeda::DeBruto(*bruto) : Moeda::DeVariant(valor);
    if (!ultimo.feito || !(ultimo.valor == numero) || !MesmoTexto(ultimo.mascara, mascara))
        ultimo = {numero, mascara, FormataMoeda(numero, mascara), true};
    return ultimo.mostrada;
}

// The field names and types of a table, by upper-case name.
QHash<QString, ColunaEsquema> CamposPorNome(const QList<ColunaEsquema> &colunas) {
    QHash<QString, ColunaEsquema> campos;
    for (const ColunaEsquema &c : colunas)
        campos.insert(c.nome.toUpper(), c);
    return campos;
}

const ColunaEsquema &CampoDaTabela(const QHash<QString, ColunaEsquema> &campos,
                                   const QString &tabela, const QString &nome) {
    const auto it = campos.constFind(nome.toUpper());
    if (it == campos.constEnd())
        throw ErroZovi(Erro::CampoNaoEncontrado,
                       "Item não encontrado nesta coleção: " + tabela + "." + nome);
    return *it;
}

QString OrdemDasLinhas(const QList<ColunaEsquema> &colunas) {
    QStringList ordem;
    for (const QString nome : {"In_Mes", "In_Trimestre", "In_Coluna"})
        for (const ColunaEsquema &c : colunas)
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
                ordem.append(c.nome);
    return ordem.isEmpty() ? QString() : " ORDER BY " + ordem.join(", ");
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

QList<PapelChave> PapeisDasChaves(const QStringList &chaves) {
    QList<PapelChave> papeis;
    papeis.reserve(chaves.size());
    for (const QString &campo : chaves)
        papeis.append(PapelDaChave(campo));
    return papeis;
}

// A table's fields as loads and saves look them up, found once for each table while the schema
// stays the same.
// A value field of the table and how a cell is written into it, found once per table.
struct CampoGravado {
    CampoGravado() = default;
    explicit CampoGravado(const ColunaEsquema &campo)
        : nome(campo.nome), texto(CampoDeTexto(campo)),
          moeda(campo.tipo == QLatin1StringView("Currency")) {}

    QString nome;
    bool texto = false;
    bool moeda = false; // Currency: ten-thousandths; the other number fields take a double
};

struct CamposTabela {
    QList<ColunaEsquema> colunas;
    QHash<QString, ColunaEsquema> porNome;
    QHash<int, ColunaEsquema> porItem;        // the fields named as CampoDoItem names an item
    QHash<int, CampoGravado> gravadosPorItem; // the same fields, as a save writes them
    QStringList chaves;       // the key and header fields, before the first value field
    QList<PapelChave> papeis; // what each of them holds
    QString ordem;            // the order of the rows that a load reads
};

const CamposTabela &CamposDaTabela(const QString &tabela) {
    static GuardadosDoEsquema<QString, CamposTabela> guardados;
    auto &vistas = guardados.Itens();
    const auto vista = vistas.constFind(tabela);
    if (vista != vistas.constEnd())
        return *vista;
    const QList<ColunaEsquema> colunas = ColunasTabela(tabela);
    CamposTabela campos;
    campos.colunas = colunas;
    campos.porNome = CamposPorNome(colunas);
    campos.ordem = OrdemDasLinhas(colunas);
    bool valores = false;
    for (const ColunaEsquema &c : colunas) {
        valores = valores || CampoDeValor(c.nome);
        if (!valores) {
            campos.chaves.append(c.nome);
            continue;
        }
        bool numero = false;
        const int item = c.nome.mid(PrefixoLinha.size()).toInt(&numero);
        if (numero && CampoDeValor(c.nome) &&
            CampoDoItem(item).compare(c.nome, Qt::CaseInsensitive) == 0) {
            campos.porItem.insert(item, c);
            campos.gravadosPorItem.insert(item, CampoGravado(c));
        }
    }
    campos.papeis = PapeisDasChaves(campos.chaves);
    return *vistas.insert(tabela, std::move(campos));
}

// The value field of an item, as CampoDaTabela finds it by CampoDoItem's name.
const ColunaEsquema &CampoDoItemNaTabela(const CamposTabela &campos, const QString &tabela,
                                         int item) {
    const auto it = campos.porItem.constFind(item);
    if (it != campos.porItem.constEnd())
        return *it;
    return CampoDaTabela(campos.porNome, tabela, CampoDoItem(item));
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
    explicit ListasDaGrade(int colunaGrade) {
        if (const int n = ColunaValorDaGrade(colunaGrade)) {
            const ListasColuna &l = ListasDaColuna(n);
            protegidas = PercursoLista(l.Protegidas);
            transportadas = PercursoLista(l.Transportadas);
            totais = PercursoLista(l.Totais);
        }
    }
    PercursoLista protegidas, transportadas, totais;
};

// Where each line's value comes from in the rows read: its field's position and type.
struct CampoLinha {
    int posicao = -1;
    ColunaEsquema campo;
    bool texto = false; // CampoDeTexto(campo)
};

// Where a loaded row keeps the header options and periods, as the record's own search finds
// them by name.
struct PosicoesEstado {
    PosicoesEstado() = default; // none, as an empty record finds them
    explicit PosicoesEstado(const QSqlRecord &r)
        : trimestre(r.indexOf("In_Trimestre")), mes(r.indexOf("In_Mes")),
          formaCalculo(r.indexOf("In_Forma_Calc")), pjEnquadrada(r.indexOf("In_PJ_Enquadrada")),
          linha16(r.indexOf("linha_16")), linha17(r.indexOf("linha_17")),
          linha18(r.indexOf("Linha_18")), escrituracao(r.indexOf("In_Escrituracao")) {}
    int trimestre = -1, mes = -1, formaCalculo = -1, pjEnquadrada = -1, linha16 = -1, linha17 = -1,
        linha18 = -1, escrituracao = -1;
};

// The fields of the rows that a load's query reads, as its first row describes them: the same
// for the query's text while the schema stays the same, so found once.
struct CamposLidos {
    QSqlRecord registro;
    QHash<QString, int> exatas;   // by name as the row spells it
    QHash<QString, int> posicoes; // by upper-case name, the first of a name
    PosicoesEstado estado;
    QHash<int, CampoLinha> linhasPorItem; // the table's value fields by item, as CamposTabela's
    int Posicao(const QString &nome) const {
        const auto it = exatas.constFind(nome);
        return it != exatas.constEnd() ? *it : posicoes.value(nome.toUpper(), -1);
    }
};

const CamposLidos &CamposDaConsulta(const QString &sql, const LinhaConsulta &linha,
                                    const CamposTabela &campos) {
    static GuardadosDoEsquema<QString, CamposLidos> guardados;
    auto &vistos = guardados.Itens();
    auto it = vistos.constFind(sql);
    if (it == vistos.constEnd()) {
        CamposLidos lidos;
        lidos.registro = linha.record();
        lidos.registro.clearValues();
        // The first of a name, as the record's own search finds it (a table's names differ
        // in more than case).
        for (int i = lidos.registro.count() - 1; i >= 0; --i) {
            lidos.exatas.insert(lidos.registro.fieldName(i), i);
            lidos.posicoes.insert(lidos.registro.fieldName(i).toUpper(), i);
        }
        lidos.estado = PosicoesEstado(lidos.registro);
        for (auto c = campos.porItem.cbegin(); c != campos.porItem.cend(); ++c)
            lidos.linhasPorItem.insert(c.key(), {lidos.Posicao(c->nome), *c, CampoDeTexto(*c)});
        it = vistos.insert(sql, std::move(lidos));
    }
    return *it;
}

// Header options and line rules of the period that a loaded row holds; the fields' positions
// are those of every row of the query.
void EstadoDoRegistro(const QString &ficha, const LinhaConsulta &q, const PosicoesEstado &campos,
                      int colunaGrade) {
    const PeriodoRegras regras = PeriodoDasRegras(ficha);
    if (regras == PeriodoRegras::Trimestre) {
        UltimaColunaRegras = RegrasPendentes;
        ExecutaRegrasLinhas(ficha, q.value(campos.trimestre).toInt(), colunaGrade, true);
    } else if (regras == PeriodoRegras::Mes) {
        const int mes = q.value(campos.mes).toInt();
        if (ficha == u"11" || ficha == u"16") {
            if (mes < 1 || mes > 12)
                throw ErroZovi(Erro::IndiceForaDoIntervalo,
                               QString("Mês inválido na ficha %1: %2").arg(ficha).arg(mes));
            aFormaCalculoMensal[mes] = q.value(campos.formaCalculo).toString();
        }
        UltimaColunaRegras = RegrasPendentes;
        ExecutaRegrasLinhas(ficha, mes, colunaGrade, true);
    } else if (ficha == u"38A") {
        PJEnquadrada38A = q.value(campos.pjEnquadrada).toString();
    } else if (ficha == u"56A") {
        Linha16Ficha56A = q.value(campos.linha16).toString();
        Linha17Ficha56A = q.value(campos.linha17).toString();
        Linha18Ficha56A = q.value(campos.linha18).toString();
    } else if (ficha == u"56B") {
        Escrituracao56B = q.value(campos.escrituracao).toString();
    }
}

// The table of the sheet built, its leading fields that select the sheet's rows, and the
// filter they make: found once for each table while the schema stays the same.
struct FiltroTabela {
    QString tabela;
    QStringList campos;
    QList<PapelChave> papeis; // what each of the fields holds
    QString filtro;
    QString exclusao; // the DELETE of the selected rows
    QString consulta; // the SELECT of the selected rows that a load reads, in their order
};

const FiltroTabela &FiltroDaTabela(const QString &noTabela) {
    static GuardadosDoEsquema<QString, FiltroTabela> guardados;
    auto &filtros = guardados.Itens();
    auto it = filtros.constFind(noTabela);
    if (it == filtros.constEnd()) {
        FiltroTabela filtro;
        filtro.tabela = NomeTabela(noTabela);
        QStringList condicoes;
        for (const QString &campo : NomesColunas(filtro.tabela)) {
            if (campo != u"In_Declaracao" && campo != u"In_Ficha" &&
                campo != u"In_Seq_Estabelecimento" && campo != u"In_Seq_Empresa")
                break;
            filtro.campos.append(campo);
            condicoes.append(campo + " = ?");
        }
        if (!condicoes.isEmpty())
            filtro.filtro = " WHERE " + condicoes.join(" AND ");
        filtro.papeis = PapeisDasChaves(filtro.campos);
        filtro.exclusao = "DELETE FROM " + filtro.tabela + filtro.filtro;
        filtro.consulta =
            "SELECT * FROM " + filtro.tabela + filtro.filtro + CamposDaTabela(filtro.tabela).ordem;
        it = filtros.insert(noTabela, filtro);
    }
    return *it;
}

void CarregaRegistros(const QString &ficha) {
    int coluna = PrimeiraColunaValor;
    // Sheet 25 has no row for January's first column: its first row goes one column on. The
    // rows are made by the sheet's months, so January is looked for among them.
    if (ficha == u"25" && aMesesFicha[1] == 1)
        coluna = PrimeiraColunaValor + 1;
    const SelecaoFicha selecao = Monta_Where_Ficha(ficha);
    const CamposTabela campos = CamposDaTabela(selecao.tabela);
    const bool ficha47 = ficha == FichaLucrosAcumulados && QtdColunasValor == 1;
    bool primeira = true;
    std::vector<CampoLinha> camposLinhas;
    std::vector<UltimoFormatado> formatados;
    CamposLidos lidos; // shared with the ones kept
    // Kept by the filter: the store finds its statement again by the text's storage.
    const QString sql = FiltroDaTabela(RegConfigFicha.No_Tabela).consulta;
    PercorreConsulta(sql, selecao.valores, [&](const LinhaConsulta &q) {
        if (primeira) {
            primeira = false;
            if (ficha == u"11" || ficha == u"16")
                aFormaCalculoMensal.fill("0");
            lidos = CamposDaConsulta(sql, q, campos);
            camposLinhas.resize(LinhasFicha.size());
            formatados.resize(LinhasFicha.size());
            for (int j = 0; j < LinhasFicha.size(); ++j) {
                const int item = LinhasFicha[j].item;
                if (item == 0)
                    continue;
                if (const auto achado = lidos.linhasPorItem.constFind(item);
                    achado != lidos.linhasPorItem.constEnd()) {
                    camposLinhas[j] = *achado;
                    continue;
                }
                const ColunaEsquema campo = CampoDoItemNaTabela(campos, selecao.tabela, item);
                camposLinhas[j] = {lidos.Posicao(campo.nome), campo, CampoDeTexto(campo)};
            }
        }
        if (coluna > ArrayGrid.UltimaColuna())
            throw ErroZovi(Erro::IndiceForaDoIntervalo,
                           "A ficha " + ficha + " tem mais registros que períodos");
        EstadoDoRegistro(ficha, q, lidos.estado, coluna);
        // The rules have run: the lists of the column stay as they are while its cells are filled.
        ListasDaGrade listas(coluna);
        const int colunaValor = ColunaValorDaGrade(coluna);
        for (int j = 0; j < LinhasFicha.size(); ++j) {
            const LinhaFicha &linha = std::as_const(LinhasFicha)[j];
            if (linha.item == 0 || (listas.protegidas.Contem(j) && !listas.totais.Contem(j))) {
                ArrayGrid(j, coluna).clear();
                continue;
            }
            const CampoLinha &origem = camposLinhas[j];
            const QVariant valor = q.value(origem.posicao);
            const QString &mascara = linha.Coluna(colunaValor).mascaraExibicao;
            if (QtdColunasValor < 3 && Especial(mascara))
                ArrayGrid(j, coluna) = ValorZero(valor, origem.campo) && mascara.startsWith('@')
                                           ? " "
                                           : TextoArmazenado(valor, origem.campo);
            else if (ficha47 && j > UltimaLinhaNumerica47)
                ArrayGrid(j, coluna) = TextoArmazenado(valor, origem.campo);
            else if (origem.texto)
                ArrayGrid(j, coluna) = FormataMascara(valor.toString(), mascara);
            else {
                // The grid keeps the amount's reading with its text: formulas read it unparsed.
                const MoedaMostrada &mostrada = MoedaDaLinha(valor, mascara, formatados[j]);
                ArrayGrid.DefineCelula(j, coluna, mostrada.texto, mostrada.numero);
            }
        }
        ++coluna;
    });
    if (primeira) {
        if (ArrayGrid.UltimaColuna() >= PrimeiraColunaValor)
            MostraCaixa("Erro na rotina de criação de registros da ficha " + ficha, Caixa::Ok,
                        TituloAplicacao);
        Zera_Grid_Ficha();
    }
    CarregaTransportes(ficha);
    FichaCarregada = ficha;
}

// Sheets whose save runs the rules without computing the column.
bool SemCalculoNaGravacao(const QString &ficha) {
    return ficha == u"14A" || ficha == u"14B" || ficha == u"15";
}

// The rules of a save's grid column; semCalculo is SemCalculoNaGravacao's of the sheet.
void ExecutaRegrasGravacao(const QString &ficha, int periodo, int colunaGrade, bool semCalculo) {
    const PeriodoRegras regras = PeriodoDasRegras(ficha);
    if (regras == PeriodoRegras::Nenhum)
        return;
    UltimaColunaRegras = RegrasPendentes;
    ExecutaRegrasLinhas(ficha, periodo, colunaGrade, semCalculo);
}

using CampoRegistro = QPair<QString, QVariant>;
using CamposRegistro = std::span<const CampoRegistro>;

// The fields of a row that a save fills again for every grid column: each field goes to the
// place that the field of its rank took in the last row, which keeps its name when it is the
// same, and its value is written where it stands.
class RegistroGravado {
public:
    void Reserva(qsizetype campos) { lugares.reserve(size_t(campos)); }
    void Recomeca() { usados = 0; }
    qsizetype Quantos() const { return qsizetype(usados); }
    // The place of the next field's value: asked for every cell, inline.
    Q_ALWAYS_INLINE QVariant &Poe(const QString &nome) {
        if (usados == lugares.size())
            return NovoLugar(nome);
        CampoRegistro &lugar = lugares[usados++];
        if (!MesmoArmazenamento(lugar.first, nome))
            lugar.first = nome;
        return lugar.second;
    }
    QVariant &Valor(qsizetype posicao) { return lugares[size_t(posicao)].second; }
    CamposRegistro Campos() const { return {lugares.data(), usados}; }

private:
    Q_NEVER_INLINE QVariant &NovoLugar(const QString &nome) {
        ++usados;
        return lugares.emplace_back(nome, QVariant()).second;
    }

    std::vector<CampoRegistro> lugares; // the places past usados hold older rows' fields
    size_t usados = 0;
};

// The insert of one set of fields: its text made once for each table and set of names (the rows
// of a save mostly share one, and so do a sheet's saves), its statement kept prepared by the
// store from one save to the next, its values bound from the row.
class Insercoes {
public:
    explicit Insercoes(const QString &tabela) : tabela(tabela), formas(FormasDaTabela(tabela)) {}

    void Insere(CamposRegistro campos) {
        if (!ultima || !MesmosNomes(ultima->nomes, campos))
            ultima = &FormaDosCampos(campos);
        QVarLengthArray<const QVariant *, 128> valores;
        for (const auto &campo : campos)
            valores.append(&campo.second);
        ExecutaComando(ultima->texto, ValoresLigados(valores.constData(), size_t(valores.size())));
    }

private:
    struct Forma {
        QStringList nomes;
        QString texto;
    };

    // The text depends on nothing but the table and the names: kept for the run. The forms keep
    // their places while others are added.
    static std::deque<Forma> &FormasDaTabela(const QString &tabela) {
        static std::map<QString, std::deque<Forma>> porTabela;
        return porTabela[tabela];
    }

    static bool MesmosNomes(const QStringList &nomes, CamposRegistro campos) {
        if (qsizetype(campos.size()) != nomes.size())
            return false;
        for (qsizetype i = 0; i < nomes.size(); ++i) {
            // Mostly the very names of the last insert, shared rather than equal.
            if (!MesmoTexto(campos[i].first, nomes[i]))
                return false;
        }
        return true;
    }

    const Forma &FormaDosCampos(CamposRegistro campos) {
        for (const Forma &forma : formas)
            if (MesmosNomes(forma.nomes, campos))
                return forma;
        Forma nova;
        nova.nomes.reserve(qsizetype(campos.size()));
        for (const auto &campo : campos)
            nova.nomes.append(campo.first);
        const QString lista = nova.nomes.join(',');
        nova.texto = "INSERT INTO " + tabela + " (" + lista + ") VALUES (" +
                     QStringList(nova.nomes.size(), "?").join(',') + ")";
        return formas.emplace_back(std::move(nova));
    }

    QString tabela;
    std::deque<Forma> &formas;
    const Forma *ultima = nullptr; // of the last insert
};

// The key and header fields of a table: its fields before the first value field.
QStringList CamposChave(const QString &tabela) {
    QStringList chaves;
    for (const QString &campo : NomesColunas(tabela)) {
        if (CampoDeValor(campo))
            break;
        chaves.append(campo);
    }
    return chaves;
}

// What the key fields of a row say of its period (0 for a field the table lacks), and where
// its calculation form went (-1 when nowhere).
struct PeriodoDoRegistro {
    int mes = 0;
    int coluna = 0;
    int trimestre = 0;
    qsizetype formaCalculo = -1;
};

// Puts the key and header fields of the row of a grid column in the row's next places.
void ChavesDoRegistro(RegistroGravado &campos, const QStringList &chaves,
                      const QList<PapelChave> &papeis, int colunaGrade, const QString &ficha,
                      PeriodoDoRegistro *periodo = nullptr) {
    PeriodoDoRegistro lido;
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        // Each value goes where the field's place stands, of the type its QVariant would have.
        const auto poe = [&campos, &nome = chaves[i]](const auto &valor) {
            PoeNoLugar(campos.Poe(nome), valor);
        };
        switch (papeis[i]) {
        case PapelChave::Declaracao:
            poe(int(RegDeclaracao.In_Declaracao));
            break;
        case PapelChave::Estabelecimento:
            poe(int(RegEstabelecimento.In_Seq_Estabelecimento));
            break;
        case PapelChave::Ficha:
            poe(ficha);
            break;
        case PapelChave::Mes:
            lido.mes = Mes_Da_Coluna(colunaGrade, ficha);
            poe(lido.mes);
            break;
        case PapelChave::Trimestre:
            if (TipoPeriodo == u"A")
                lido.trimestre = 4;
            else if (TipoPeriodo == u"T")
                lido.trimestre = Trimestre_Da_Coluna(colunaGrade);
            else
                continue;
            poe(lido.trimestre);
            break;
        case PapelChave::Coluna:
            lido.coluna = Coluna_Valor_Da_Coluna(colunaGrade, TipoPeriodo);
            poe(lido.coluna);
            break;
        case PapelChave::FormaCalculo: {
            const QString &forma = aFormaCalculoMensal.at(Mes_Da_Coluna(colunaGrade, ficha));
            lido.formaCalculo = campos.Quantos();
            poe(forma);
            break;
        }
        case PapelChave::PJEnquadrada:
            poe(PJEnquadrada38A);
            break;
        case PapelChave::Escrituracao:
            poe(Escrituracao56B);
            break;
        case PapelChave::Empresa:
            poe(int(SeqEmpresaCorrente));
            break;
        case PapelChave::Nenhum:
            continue;
        }
    }
    if (periodo)
        *periodo = lido;
}

QVariant NumeroGravado(const CampoGravado &campo, Moeda numero) {
    return campo.moeda ? numero.ParaVariant() : QVariant(numero.ParaDouble());
}

QVariant ValorGravado(const CampoGravado &campo, const QString &valor) {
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

// Whether "-," is in the text.
bool TemMenosVirgula(QStringView texto) {
    for (qsizetype i = 0; i + 1 < texto.size(); ++i)
        if (texto[i] == u'-' && texto[i + 1] == u',')
            return true;
    return false;
}

// The same for a text that reads as a pt-BR number (Moeda::DeTexto): its sign is the only '-'
// and comes first after the blanks, so without a leading blank only the start is looked at.
bool NumeroComMenosVirgula(const QString &numero) {
    if (numero.isEmpty() || numero.front().isSpace())
        return TemMenosVirgula(numero);
    return numero.size() > 1 && numero[0] == u'-' && numero[1] == u',';
}

// A cell of the grid as its field keeps it, written in the row's place of the field; coluna is
// the line's state in the value column that the grid column shows. A plain
// number is the one the grid keeps beside the text, written where the place stands (as
// NumeroGravado makes it); "-,5" is no number to the save.
void CelulaGravada(QVariant &lugar, const CampoGravado &campo, int linha, int colunaGrade,
                   const ColunaLinha &coluna) {
    const QString &celula = std::as_const(ArrayGrid)(linha, colunaGrade);
    if (Especial(coluna.mascaraExibicao)) {
        lugar = ValorGravado(campo, FormataMascara(celula, coluna.mascaraLimpa));
        return;
    }
    if (!campo.texto)
        if (const auto numero = ArrayGrid.Numero(linha, colunaGrade))
            if (!NumeroComMenosVirgula(celula)) {
                if (campo.moeda)
                    PoeNoLugar(lugar, qlonglong(numero->Bruto()));
                else
                    PoeNoLugar(lugar, numero->ParaDouble());
                return;
            }
    lugar = ValorGravado(campo, celula);
}

} // namespace

SelecaoFicha Monta_Where_Ficha(const QString &ficha) {
    const FiltroTabela &filtro = FiltroDaTabela(RegConfigFicha.No_Tabela);
    SelecaoFicha selecao;
    selecao.tabela = filtro.tabela;
    selecao.filtro = filtro.filtro;
    selecao.valores.reserve(filtro.papeis.size());
    for (const PapelChave papel : filtro.papeis) {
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

void Carrega_Registros_Ficha(const QString &ficha) {
    FichaCarregada.clear();
    try {
        CarregaRegistros(ficha);
    } catch (const ErroZovi &erro) {
        FichaCarregada.clear();
        MostraCaixa(QString::number(erro.Numero) + " - " + erro.Descricao, Caixa::Ok,
                    TituloAplicacao);
    }
}

void Zera_Grid_Ficha() {
    for (int c = PrimeiraColunaValor; c <= ArrayGrid.UltimaColuna(); ++c) {
        for (int j = 0; j < ArrayGrid.Linhas(); ++j)
            ArrayGrid(j, c) =
                EspecialAoZerar(ColunaDaGrade(LinhasFicha[j], c).mascaraExibicao) ? " " : "0";
        const int n = ColunaValorDaGrade(c);
        if (n == 0)
            continue;
        for (const int j : ListasDaColuna(n).Protegidas)
            if (LinhasFicha[j].Coluna(n).captacao != CaptacaoTotal)
                ArrayGrid(j, c).clear();
    }
}

QList<QPair<QString, QVariant>> Preenche_Chaves_Registro(int colunaGrade, const QString &ficha) {
    const QStringList chaves = CamposChave(RegConfigFicha.No_Tabela);
    RegistroGravado campos;
    ChavesDoRegistro(campos, chaves, PapeisDasChaves(chaves), colunaGrade, ficha);
    const CamposRegistro lidos = campos.Campos();
    return QList<QPair<QString, QVariant>>(lidos.begin(), lidos.end());
}

QVariant Grava_Valor_Linha(const ColunaEsquema &campo, const QString &valor) {
    return ValorGravado(CampoGravado(campo), valor);
}

bool Grava_Ficha(const QString &ficha) {
    if (MensagemAberta) {
        GravacaoAdiada = ficha;
        return false;
    }
    if (ficha.isEmpty() || ficha != FichaCarregada)
        return false;
    if (GravacaoAdiada == ficha)
        GravacaoAdiada.clear();
    const SelecaoFicha selecao = Monta_Where_Ficha(ficha);
    if (selecao.semRegistroPai)
        return false;
    const CamposTabela campos = CamposDaTabela(selecao.tabela);
    std::vector<CampoGravado> camposLinhas(size_t(LinhasFicha.size()));
    for (int j = 0; j < LinhasFicha.size(); ++j)
        if (const int item = LinhasFicha[j].item) {
            const auto gravado = campos.gravadosPorItem.constFind(item);
            camposLinhas[j] = gravado != campos.gravadosPorItem.constEnd()
                                  ? *gravado
                                  : CampoGravado(CampoDoItemNaTabela(campos, selecao.tabela, item));
        }
    const QStringList &chaves = campos.chaves;

    // Rows of the table kept for transports are read again after each write, and after a
    // save that rolls back; so are the totals that coded rules compute from them.
    const auto esqueceLidos = [&tabela = selecao.tabela] {
        EsqueceLeiturasDaTabela(tabela);
        EsqueceTotaisCalculados();
    };
    struct Esquece {
        const decltype(esqueceLidos) &esquece;
        ~Esquece() { esquece(); }
    } esquece{esqueceLidos};
    Transacao transacao;
    const QString exclusao = FiltroDaTabela(RegConfigFicha.No_Tabela).exclusao;
    ExecutaComando(exclusao, selecao.valores);
    esqueceLidos();
    static const QString campoFormaCalculo = "In_Forma_Calc";
    static const QString linha16 = "linha_16", linha17 = "linha_17", linha18 = "Linha_18";
    const bool ficha25 = ficha == u"25";
    const bool formaCalculo = ficha == u"11" || ficha == u"16";
    const bool ficha56A = ficha == u"56A";
    const bool mensal = PeriodoDasRegras(ficha) == PeriodoRegras::Mes;
    const bool semCalculo = SemCalculoNaGravacao(ficha);
    Insercoes insercoes(selecao.tabela);
    // One row for every grid column: each row's fields go where the last row's were.
    RegistroGravado registro;
    registro.Reserva(chaves.size() + LinhasFicha.size() + 4);
    for (int i = PrimeiraColunaValor; i <= ArrayGrid.UltimaColuna(); ++i) {
        registro.Recomeca();
        PeriodoDoRegistro periodo;
        ChavesDoRegistro(registro, chaves, campos.papeis, i, ficha, &periodo);
        const int mes = periodo.mes;
        if (ficha25) {
            // Sheet 25 has no row for January's first column.
            if (mes == 1 && periodo.coluna == 1)
                continue;
            UltimaColunaRegras = RegrasPendentes;
            ExecutaRegrasLinhas(ficha, mes, i, false);
        } else {
            ExecutaRegrasGravacao(ficha, mensal ? mes : periodo.trimestre, i, semCalculo);
            // The rules may have changed the month's form.
            if (formaCalculo) {
                if (periodo.formaCalculo >= 0)
                    registro.Valor(periodo.formaCalculo) = aFormaCalculoMensal.at(mes);
                else
                    registro.Poe(campoFormaCalculo) = aFormaCalculoMensal.at(mes);
            }
        }
        if (ficha56A) {
            registro.Poe(linha16) = Linha16Ficha56A;
            registro.Poe(linha17) = Linha17Ficha56A;
            registro.Poe(linha18) = Linha18Ficha56A;
        }
        // The rules have run: the lists of the column stay as they are while its cells are read.
        ListasDaGrade listas(i);
        const int colunaValor = ColunaValorDaGrade(i);
        for (int j = 0; j < LinhasFicha.size(); ++j) {
            const LinhaFicha &linha = std::as_const(LinhasFicha)[j];
            if (linha.item == 0 || (listas.protegidas.Contem(j) &&
                                    !listas.transportadas.Contem(j) && !listas.totais.Contem(j)))
                continue;
            CelulaGravada(registro.Poe(camposLinhas[j].nome), camposLinhas[j], j, i,
                          linha.Coluna(colunaValor));
        }
        insercoes.Insere(registro.Campos());
        esqueceLidos();
    }
    GravaTransportes(ficha);
    transacao.Confirma();
    MarcaFichasDependentes(ficha);
    return true;
}

void Grava_Ficha_Adiada() {
    if (GravacaoAdiada.isEmpty() || MensagemAberta)
        return;
    const QString ficha = GravacaoAdiada;
    GravacaoAdiada.clear();
    Grava_Ficha(ficha);
}

void Grava_Ficha_Corrente() {
    bool numero = false;
    const int n = FichaCorrente.left(2).toInt(&numero);
    const bool grade =
        numero && ((n >= 4 && n <= 18) || (n >= 20 && n <= 27) || n == 30 || n == 31 || n == 36 ||
                   n == 38 || (n >= 44 && n <= 48) || (n >= 56 && n <= 58));
    if (!grade || JanelaImpeditivaAberta())
        return;
    if (FichaCorrente == "44" && atualizaLucroLiquido)
        atualizaLucroLiquido();
    Grava_Ficha(FichaCorrente);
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

void DefineAtualizaLucroLiquido(std::function<void()> atualiza) {
    atualizaLucroLiquido = std::move(atualiza);
}

} // namespace zovi
