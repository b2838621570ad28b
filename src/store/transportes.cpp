#include "store/transportes.h"

#include "store/avisosMudanca.h"
#include "store/consulta.h"
#include "store/declaracaoCorrente.h"
#include "store/erros.h"
#include "store/estabelecimentoCorrente.h"

#include <QLocale>

#include <map>
#include <optional>
#include <tuple>

namespace zovi {

namespace {

[[noreturn]] void IndiceForaDoIntervalo(int periodo, int coluna) {
    throw ErroZovi(
        Erro::IndiceForaDoIntervalo,
        QString("Subscrito fora do intervalo: período %1, coluna %2").arg(periodo).arg(coluna));
}

// Checked for every value kept or read: the check stays where it is called.
inline void ConfereIndice(int periodo, int coluna, int ultimaColuna) {
    if (periodo < 1 || periodo > UltimoPeriodoTransporte || coluna < 1 || coluna > ultimaColuna)
        IndiceForaDoIntervalo(periodo, coluna);
}

CampoTransportado &SlotDoCodigo(TransportesFicha &aTransportes, int seqCampo) {
    if (seqCampo < 1)
        throw ErroZovi(Erro::IndiceForaDoIntervalo,
                       QString("Subscrito fora do intervalo: Seq_Campo %1").arg(seqCampo));
    while (aTransportes.size() < seqCampo)
        aTransportes.append(CampoTransportado());
    return aTransportes[seqCampo - 1];
}

using ChaveTransporte = std::tuple<int, int, int>; // Seq_Campo, In_Periodo, In_Coluna

// A small whole-number column (the store reads them as qlonglong, which toLongLong takes as it is).
int Inteiro(const QVariant &valor) {
    return int(valor.toLongLong());
}

const QString SqlTransportesFicha =
    "SELECT Seq_Campo, In_Periodo, In_Coluna, Va_Transporte, rowid FROM TRANSPORTE "
    "WHERE In_Declaracao = ? AND In_Ficha = ?";

// A stored row of the sheet: its value (the last read of its place) and its rowid while it is
// the only row of its place (0 otherwise).
struct LinhaGravada {
    QVariant valor;
    qint64 linha = 0;
};
using LinhasTransporte = std::map<ChaveTransporte, LinhaGravada>;

void GuardaLinhaLida(LinhasTransporte &linhas, const ChaveTransporte &chave,
                     const LinhaConsulta &q) {
    const auto [it, nova] = linhas.try_emplace(chave);
    it->second.valor = q.value(3);
    it->second.linha = nova ? q.value(4).toLongLong() : 0;
}

// The sheet's stored rows and their values.
LinhasTransporte LinhasGravadas(const QString &ficha) {
    LinhasTransporte linhas;
    PercorreConsulta(
        SqlTransportesFicha, {RegDeclaracao.In_Declaracao, ficha}, [&](const LinhaConsulta &q) {
            GuardaLinhaLida(linhas, {Inteiro(q.value(0)), Inteiro(q.value(1)), Inteiro(q.value(2))},
                            q);
        });
    return linhas;
}

// The rows of a sheet that its load read inside a reading scope, for the first save of that
// sheet in the scope: by sheet, one at a time. A write of TRANSPORTE (any sheet's, by any path)
// or a change of the connection drops them, and the save reads the rows again.
struct LinhasLidas {
    qint64 declaracao = 0;
    LinhasTransporte linhas;
};
int profundidadeEscopo = 0;
Guardados<QString, LinhasLidas> LinhasLidasNoEscopo{{"TRANSPORTE"}};

void GravaSaldoEstabelecimento() {
    QStringList atribuicoes;
    QVariantList valores;
    for (int mes = 1; mes <= QtdMesesTransporte; ++mes) {
        for (int coluna = 1; coluna <= QtdColunasTransporteEstabelecimento; ++coluna) {
            atribuicoes.append(ColunaVaTransp(mes, coluna) + " = ?");
            valores.append(RegEstabelecimento.VaTransp[mes][coluna].ParaVariant());
        }
    }
    valores << RegDeclaracao.In_Declaracao << RegEstabelecimento.In_Seq_Estabelecimento;
    ExecutaComando("UPDATE IPI_ESTABELECIMENTOS SET " + atribuicoes.join(", ") +
                       " WHERE In_Declaracao = ? AND In_Seq_Estabelecimento = ?",
                   valores);
}

} // namespace

Moeda MoedaDoTextoTransporte(const QString &texto) {
    if (const auto valor = Moeda::DeTexto(texto))
        return *valor;
    bool ok = false;
    const double numero =
        QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto.trimmed(), &ok);
    if (!ok)
        throw ErroZovi(Erro::TiposIncompativeis, "Tipos incompatíveis: \"" + texto + "\"");
    return Moeda::DeDouble(numero);
}

void CarregaTransportes(TransportesFicha &aTransportes, const QString &ficha) {
    if (ficha == FichaSaldoIPI)
        return;
    aTransportes.clear();
    LinhasLidasNoEscopo.Itens().clear();
    LinhasLidas lidas{RegDeclaracao.In_Declaracao, {}};
    PercorreConsulta(SqlTransportesFicha, {RegDeclaracao.In_Declaracao, ficha},
                     [&](const LinhaConsulta &q) {
                         const int seqCampo = Inteiro(q.value(0));
                         CampoTransportado &slot = SlotDoCodigo(aTransportes, seqCampo);
                         const int periodo = Inteiro(q.value(1));
                         const int coluna = Inteiro(q.value(2));
                         const QVariant valor = q.value(3);
                         if (profundidadeEscopo > 0)
                             GuardaLinhaLida(lidas.linhas, {seqCampo, periodo, coluna}, q);
                         if (periodo == 0) {
                             slot.codigo = Moeda::DeVariant(valor);
                             return;
                         }
                         ConfereIndice(periodo, coluna, UltimaColunaTransporte);
                         slot.valores[periodo][coluna] =
                             valor.isNull() ? std::nullopt : std::optional(Moeda::DeVariant(valor));
                     });
    if (profundidadeEscopo > 0)
        LinhasLidasNoEscopo.Itens().insert(ficha, std::move(lidas));
}

EscopoTransportesLidos::EscopoTransportesLidos() {
    ++profundidadeEscopo;
}

EscopoTransportesLidos::~EscopoTransportesLidos() {
    if (--profundidadeEscopo == 0)
        LinhasLidasNoEscopo.Itens().clear();
}

QString LeTransporteMemoria(const TransportesFicha &aTransportes, const QString &ficha,
                            int16_t campo, int16_t periodo, int16_t coluna) {
    if (ficha == FichaSaldoIPI) {
        ConfereIndice(periodo, coluna, QtdColunasTransporteEstabelecimento);
        return RegEstabelecimento.VaTransp[periodo][coluna].TextoRegional();
    }
    ConfereIndice(periodo, coluna, UltimaColunaTransporte);
    const Moeda codigo = Moeda::DeInteiro(campo);
    for (const auto &slot : aTransportes) {
        if (slot.codigo == codigo) {
            const auto &valor = slot.valores[periodo][coluna];
            return valor ? valor->TextoRegional() : QStringLiteral("0");
        }
    }
    return TextoTransporteAusente;
}

Moeda ValorTransporteMemoria(const TransportesFicha &aTransportes, const QString &ficha,
                             int16_t campo, int16_t periodo, int16_t coluna) {
    // The text's reading gives an amount back as it is while its whole part has at most 14
    // digits; a longer one is read as the text reads it.
    constexpr int64_t LimiteLeituraExata = int64_t(100'000'000'000'000) * Moeda::Escala;
    const auto lido = [](Moeda valor) {
        return valor.Bruto() > -LimiteLeituraExata && valor.Bruto() < LimiteLeituraExata
                   ? valor
                   : MoedaDoTextoTransporte(valor.TextoRegional());
    };
    if (ficha == FichaSaldoIPI) {
        ConfereIndice(periodo, coluna, QtdColunasTransporteEstabelecimento);
        return lido(RegEstabelecimento.VaTransp[periodo][coluna]);
    }
    ConfereIndice(periodo, coluna, UltimaColunaTransporte);
    const Moeda codigo = Moeda::DeInteiro(campo);
    for (const auto &slot : aTransportes)
        if (slot.codigo == codigo)
            return lido(slot.valores[periodo][coluna].value_or(Moeda()));
    // TextoTransporteAusente reads as 0.
    return Moeda();
}

namespace {

void GuardaTransporte(TransportesFicha &aTransportes, const QString &ficha, int16_t campo,
                      int16_t periodo, int16_t coluna, const std::optional<Moeda> &quantia) {
    if (ficha == FichaSaldoIPI) {
        ConfereIndice(periodo, coluna, QtdColunasTransporteEstabelecimento);
        RegEstabelecimento.VaTransp[periodo][coluna] = quantia.value_or(Moeda());
        return;
    }
    ConfereIndice(periodo, coluna, UltimaColunaTransporte);
    const Moeda codigo = Moeda::DeInteiro(campo);
    for (auto &slot : aTransportes) {
        if (slot.codigo == codigo || !slot.codigo) {
            slot.codigo = codigo;
            slot.valores[periodo][coluna] = quantia;
            return;
        }
    }
    CampoTransportado &novo = aTransportes.emplaceBack();
    novo.codigo = codigo;
    novo.valores[periodo][coluna] = quantia;
}

} // namespace

void GravaTransporteMemoria(TransportesFicha &aTransportes, const QString &ficha, int16_t campo,
                            int16_t periodo, int16_t coluna, const QString &valor) {
    // The place is checked before the text is read. Sheet 29 reads every text as a number; the
    // others keep an empty text as an empty cell.
    const bool saldo = ficha == FichaSaldoIPI;
    ConfereIndice(periodo, coluna,
                  saldo ? QtdColunasTransporteEstabelecimento : UltimaColunaTransporte);
    const bool vazio = !saldo && valor.trimmed().isEmpty();
    GuardaTransporte(aTransportes, ficha, campo, periodo, coluna,
                     vazio ? std::nullopt : std::optional(MoedaDoTextoTransporte(valor)));
}

void GravaTransporteMemoria(TransportesFicha &aTransportes, const QString &ficha, int16_t campo,
                            int16_t periodo, int16_t coluna, Moeda valor) {
    GuardaTransporte(aTransportes, ficha, campo, periodo, coluna, valor);
}

void GravaTransportes(const TransportesFicha &aTransportes, const QString &ficha) {
    if (ficha == FichaSaldoIPI) {
        GravaSaldoEstabelecimento();
        return;
    }
    // The rows its load read serve the first save of the sheet in the scope; any other save reads
    // them again.
    LinhasTransporte gravadas;
    auto &lidas = LinhasLidasNoEscopo.Itens();
    if (const auto it = lidas.find(ficha);
        it != lidas.end() && it->declaracao == RegDeclaracao.In_Declaracao)
        gravadas = std::move(it->linhas);
    else
        gravadas = LinhasGravadas(ficha);
    lidas.clear();
    static const QStringList colunas = {"In_Declaracao", "In_Ficha",  "Seq_Campo",
                                        "In_Periodo",    "In_Coluna", "Va_Transporte"};
    InsercaoEmLote insercoes("TRANSPORTE", colunas);
    const qint64 declaracao = RegDeclaracao.In_Declaracao;
    const auto insere = [&](int seqCampo, int periodo, int coluna, Moeda valor) {
        ValorEmLote *linha = insercoes.NovaLinha();
        linha[0] = declaracao;
        linha[1] = ficha;
        linha[2] = seqCampo;
        linha[3] = periodo;
        linha[4] = coluna;
        linha[5] = qint64(valor.Bruto());
    };
    for (int i = 0; i < aTransportes.size(); ++i) {
        const CampoTransportado &slot = aTransportes[i];
        if (!slot.codigo)
            continue;
        const int seqCampo = i + 1;
        // The slot's heading row names its field code; it is written once, before its first value.
        std::optional<bool> cabecalhoGravado;
        for (int periodo = 1; periodo <= UltimoPeriodoTransporte; ++periodo) {
            for (int coluna = 1; coluna <= UltimaColunaTransporte; ++coluna) {
                const auto &valor = slot.valores[periodo][coluna];
                if (!valor)
                    continue;
                const auto gravada = gravadas.find({seqCampo, periodo, coluna});
                if (gravada != gravadas.end()) {
                    // A row that already holds the value is left alone. The only row of its
                    // place is found by its rowid, the place's rows by a walk of the sheet's.
                    const QVariant &gravado = gravada->second.valor;
                    if (!gravado.isNull() && Moeda::DeVariant(gravado) == *valor)
                        continue;
                    if (gravada->second.linha != 0)
                        ExecutaComando("UPDATE TRANSPORTE SET Va_Transporte = ? WHERE rowid = ?",
                                       {valor->ParaVariant(), gravada->second.linha});
                    else
                        ExecutaComando("UPDATE TRANSPORTE SET Va_Transporte = ? "
                                       "WHERE In_Declaracao = ? AND In_Ficha = ? AND Seq_Campo = ? "
                                       "AND In_Periodo = ? AND In_Coluna = ?",
                                       {valor->ParaVariant(), RegDeclaracao.In_Declaracao, ficha,
                                        seqCampo, periodo, coluna});
                    continue;
                }
                if (!cabecalhoGravado)
                    cabecalhoGravado = gravadas.contains({seqCampo, 0, 0});
                if (!*cabecalhoGravado) {
                    insere(seqCampo, 0, 0, *slot.codigo);
                    cabecalhoGravado = true;
                }
                // Each place is visited once: the row written here is not looked up again.
                insere(seqCampo, periodo, coluna, *valor);
            }
        }
    }
    insercoes.Conclui();
}

} // namespace zovi
