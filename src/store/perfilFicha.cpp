#include "store/perfilFicha.h"

#include "store/avisosMudanca.h"
#include "store/consulta.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>

namespace zovi {

namespace {

bool Entre(int n, int de, int ate) {
    return n >= de && n <= ate;
}

// What the program does with a sheet is told by its number, or for a grid's columns by its
// code: these are the only lists of the program's sheets.
bool NumeroDeGrade(int n) {
    return Entre(n, 4, 27) || n == 30 || n == 31 || n == 36 || n == 38 || Entre(n, 44, 48) ||
           Entre(n, 56, 58);
}

bool NumeroDeLista(int n) {
    return Entre(n, 32, 35) || n == 37 || n == 40 || n == 42 || n == 51 || n == 53 || n == 55;
}

bool Entre(QStringView codigo, std::initializer_list<QStringView> codigos) {
    return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
}

// The dependency marks that the save of each sheet number sets.
QList<int> DependentesDoNumero(int n) {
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
    return dependentes.value(n);
}

} // namespace

PerfilFicha PerfilSemDicionario(const QString &codigo) {
    PerfilFicha p;
    bool numero = false;
    p.numero = codigo.left(2).trimmed().toInt(&numero);
    if (!numero)
        p.numero = 0;
    const int n = p.numero;
    p.grade = NumeroDeGrade(n);
    p.gravadaPelaGrade = p.grade && n != 19;
    p.lista = NumeroDeLista(n);
    p.pai = n == 30 || n == 31   ? RegistroPai::Estabelecimento
            : n == 44            ? RegistroPai::Empresa
            : n == 40 || n == 42 ? RegistroPai::Operacao
                                 : RegistroPai::Nenhum;
    // Sheet 58 only holds what was typed; sheet 57 totals its own lines alone, but the import
    // stores its totals as zero.
    p.noRecalculo = p.gravadaPelaGrade && n != 58;
    // The verification leaves the Cofins assessment, the establishments' sheets and sheet 57 as
    // saved.
    p.naVerificacao = p.noRecalculo && n != 24 && n != 30 && n != 31 && n != 57;
    p.registrosProprios = RegistrosProprios(n);
    p.dependentes = DependentesDoNumero(n);
    return p;
}

namespace {

// The record key that the period letters do not tell.
ChaveArquivo ChaveDoArquivo(const PerfilFicha &p) {
    const int n = p.numero;
    if (Entre(n, 1, 3))
        return ChaveArquivo::Cabecalho;
    switch (p.periodo.Valor()) {
    case Periodicidade::PorApuracao:
        return ChaveArquivo::Trimestre;
    case Periodicidade::Trimestral:
        return ChaveArquivo::TrimestreSempre;
    case Periodicidade::Mensal:
        // The product sheets' records carry the letter of their code.
        return n == 23 || n == 27 ? ChaveArquivo::MesComLetra : ChaveArquivo::Mes;
    case Periodicidade::MensalDM:
        return ChaveArquivo::MesPeriodo;
    default:
        break;
    }
    if (n == 30 || n == 31 || n == 45 || n == 46 || n == 56 || n == 58)
        return ChaveArquivo::Coluna;
    if (n == 38 || n == 44 || n == 47 || n == 48)
        return ChaveArquivo::Unica;
    if (n == 19 || n == 28 || Entre(n, 32, 35) || n == 37 || Entre(n, 39, 43) || Entre(n, 49, 55))
        return ChaveArquivo::Sequencia;
    return ChaveArquivo::Nenhuma;
}

struct Perfis {
    QHash<QString, PerfilFicha> porCodigo;
    std::array<ChaveArquivo, 100> chaves{};
    std::array<int, 100> colunas{};
};

// The profiles of the dictionary's sheets, read at once.
Guardados<int, std::shared_ptr<const Perfis>> PerfisLidos{{"DIC_FICHAS", "DIC_LINHAS"}};

const Perfis &DoDicionario() {
    auto &itens = PerfisLidos.Itens();
    if (const auto it = itens.constFind(0); it != itens.constEnd())
        return **it;
    auto perfis = std::make_shared<Perfis>();
    QSqlQuery q = Executa("SELECT Nu_Ficha, In_Mensal_Trimestral_Anual, Nu_Qtd_Colunas "
                          "FROM DIC_FICHAS ORDER BY rowid");
    while (q.next()) {
        const QString codigo = q.value(0).toString();
        if (perfis->porCodigo.contains(codigo))
            continue;
        PerfilFicha p = PerfilSemDicionario(codigo);
        p.noDicionario = true;
        p.periodo = Periodicidade(q.value(1).toString());
        p.colunasValor = q.value(2).toInt();
        p.chave = ChaveDoArquivo(p);
        if (Entre(p.numero, 0, 99)) {
            if (perfis->chaves[p.numero] == ChaveArquivo::Nenhuma)
                perfis->chaves[p.numero] = p.chave;
            if (p.gravadaPelaGrade)
                perfis->colunas[p.numero] = std::max(perfis->colunas[p.numero], p.colunasValor);
        }
        perfis->porCodigo.insert(codigo, std::move(p));
    }
    return **itens.insert(0, std::move(perfis));
}

} // namespace

Periodicidade PerfilFicha::PeriodoDaGrade() const {
    if (periodo != Periodicidade::Geral || !grade)
        return periodo;
    // Sheet 19's plans are by quarter; sheets 30, 31 and 44 are annual.
    return numero == 19 ? Periodicidade::Trimestral : Periodicidade::Anual;
}

PerfilFicha PerfilDaFicha(const QString &ficha) {
    const Perfis &perfis = DoDicionario();
    if (const auto it = perfis.porCodigo.constFind(ficha); it != perfis.porCodigo.constEnd())
        return *it;
    return PerfilSemDicionario(ficha);
}

ChaveArquivo ChaveDoNumero(int numero) {
    return Entre(numero, 0, 99) ? DoDicionario().chaves[numero] : ChaveArquivo::Nenhuma;
}

bool OperacaoDeExportacao(QStringView ficha) {
    return ficha == u"39";
}

int ContrapartesDaOperacao(QStringView ficha) {
    return ficha == u"39" ? 40 : ficha == u"41" ? 42 : 0;
}

bool RegistrosProprios(int numero) {
    return !Entre(numero, 29, 35) && numero != 40 && numero != 42 && numero != 44;
}

ColunasDaGrade ColunasDoCodigo(QStringView codigo) {
    ColunasDaGrade c;
    const QStringView numero = codigo.left(2);
    if (Entre(codigo, {u"11", u"16", u"22A", u"26A"}) || numero == u"23" || numero == u"27")
        c.meses = MesesDasColunas::Flagrados;
    else if (Entre(codigo, {u"20", u"21", u"24", u"25"}))
        c.meses = MesesDasColunas::FlagradosDuasColunas;
    c.emPares = Entre(codigo, {u"04A", u"04AR"});
    c.compensadas = Entre(codigo, {u"06AR", u"09AR", u"17R"});
    c.regrasAnuaisNaApuracaoAnual = Entre(codigo, {u"04A", u"04AR", u"12A", u"14A", u"14B", u"15"});
    c.balancosDosAnos = numero == u"45" || numero == u"46";
    c.semJaneiroNaPrimeira = codigo == u"25";
    c.estimativa = codigo == u"11"   ? Estimativa::ImpostoDeRenda
                   : codigo == u"16" ? Estimativa::CSLL
                                     : Estimativa::Nenhuma;
    c.percentualEValor = codigo == u"36";
    return c;
}

int ColunasDoNumero(int numero) {
    return Entre(numero, 0, 99) ? DoDicionario().colunas[numero] : 0;
}

} // namespace zovi
