#include "shell/arvoreFichas.h"

#include "shell/regrasPastas.h"
#include "store/ambiente.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/dicionarioFichas.h"

namespace zovi {

namespace {
template <class T, std::size_t N> void LimpaValores(std::array<T, N> &valores) {
    for (T &valor : valores)
        valor = T();
}
} // namespace

void TypeNoPasta::Limpa() {
    LimpaValores(NoPai);
    LimpaValores(Chave);
    LimpaValores(Titulo);
    LimpaValores(Filho);
    LimpaValores(TemFilhos);
    LimpaValores(Ficha);
    LimpaValores(Exibido);
    LimpaValores(IndiceNo);
    LimpaValores(TextoExibido);
}

void DefinePastasFichas() {
    UltimaPasta = 0;
    for (TypePasta &pasta : aPastas)
        pasta = TypePasta();
    for (TypeNoPasta &nos : aNosPasta)
        nos.Limpa();
    const QList<PastaRegra> pastas = PastasDaDeclaracao(RegDeclaracao);
    for (int f = 0; f < pastas.size() && f < QtdPastas; ++f) {
        const EntradasPasta &entradas = pastas[f].Entradas;
        aPastas[f] = {pastas[f].Legenda, int(entradas.size())};
        TypeNoPasta &nos = aNosPasta[f];
        for (int e = 1; e <= entradas.size() && e < QtdEntradasPasta; ++e) {
            const EntradaRegra &regra = entradas[e - 1];
            nos.NoPai[e] = regra.Pai ? QString::number(regra.Pai) : QString();
            nos.Chave[e] = QString::number(e);
            nos.Titulo[e] = regra.Titulo;
            nos.Filho[e] = regra.Pai ? "1" : "0";
            nos.TemFilhos[e] = regra.TemFilhos ? "1" : "0";
            nos.Ficha[e] = regra.Ficha;
            nos.Exibido[e] = true;
            nos.TextoExibido[e] = regra.Titulo;
        }
        UltimaPasta = f;
    }
}

void MontaArvoreFichas() {
    DefinePastasFichas();
    for (auto &linha : IndiceFichas)
        LimpaValores(linha);
    int r = 0;
    for (int f = 0; f <= UltimaPasta; ++f) {
        for (int e = 1; e <= aPastas[f].QtdEntradas && r < LinhasIndiceFichas; ++e) {
            const QString &ficha = aNosPasta[f].Ficha[e];
            if (ficha.isEmpty())
                continue;
            const TypeConfigFicha config = ConfigDaFicha(ficha);
            IndiceFichas[r++] = {QString::number(config.Nu_Max_Colunas),
                                 ficha,
                                 QString::number(f),
                                 config.No_Tabela,
                                 config.In_Mensal_Trimestral_Anual,
                                 config.No_Descricao,
                                 config.No_Pasta};
        }
    }
}

int ContaRegistrosDeclaracao(const QString &tabela) {
    return ValorUnico("SELECT COUNT(*) FROM " + NomeTabela(tabela) + " WHERE In_Declaracao = ?",
                      {RegDeclaracao.In_Declaracao})
        .toInt();
}

int PastaDaLegenda(const QString &legenda) {
    for (int f = 0; f < QtdPastas; ++f)
        if (aPastas[f].Legenda == legenda)
            return f;
    return -1;
}

int EntradaDoTitulo(int pasta, const QString &titulo) {
    for (int e = 1; e <= aPastas[pasta].QtdEntradas; ++e)
        if (aNosPasta[pasta].Titulo[e] == titulo)
            return e;
    return 0;
}

int GrupoDaEntrada(int pasta, int entrada) {
    while (entrada > 1 && aNosPasta[pasta].Filho[entrada] == "1")
        --entrada;
    return entrada;
}

QString ChaveNo(int pasta, int entrada) {
    return "n" + aNosPasta[pasta].Chave[entrada];
}

int EntradaDaChave(const QString &chaveNo) {
    return chaveNo.mid(1).toInt();
}

int MarcaSubEntradas(int pasta, int entrada, bool exibe) {
    TypeNoPasta &nos = aNosPasta[pasta];
    int ultima = entrada;
    for (int e = entrada + 1; e <= aPastas[pasta].QtdEntradas && nos.Filho[e] == "1"; ++e) {
        nos.Exibido[e] = exibe;
        ultima = e;
    }
    return ultima;
}

QString TextoEstabelecimento(const QString &estabelecimento) {
    constexpr int Digitos = 6;
    const QString digitos = estabelecimento.trimmed();
    if (digitos.isEmpty())
        return {};
    const QString completo = digitos.rightJustified(Digitos, '0');
    return completo.left(completo.size() - 2) + "-" + completo.right(2);
}

bool HabilitaNosFilhos(const QString &pasta, const QString &entrada, int flag) {
    const int f = PastaDaLegenda(pasta);
    if (f < 0 || pasta.isEmpty())
        return false;
    const int e = EntradaDoTitulo(f, entrada);
    if (e == 0)
        return false;
    const int ultima = MarcaSubEntradas(f, e, flag != 0);
    AtualizaNosFilhos(f, ultima, flag != 0 ? 1 : 0);
    return true;
}

} // namespace zovi
