// The program's frame on a temporary store, with scripted file dialogs, for tests that drive the projects screens.
#pragma once

#include "almacen_temporal.h"
#include "base/enrutador.h"
#include "files/plataforma.h"
#include "files/plataforma_actual.h"
#include "files/servicios_guionizados.h"
#include "host/pantallas.h"
#include "modules/proyectos/pantalla_proyectos.h"
#include "shell/aviso_flotante.h"
#include "shell/marco.h"
#include "shell/preguntar.h"
#include "store/colecciones.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class VentanaProyectos : public ::testing::Test {
protected:
    void SetUp() override
    {
        servicios = std::make_shared<vellisca::prueba::ServiciosGuionizados>();
        vellisca::establecerPlataforma(servicios,
                                       std::make_shared<vellisca::Plataforma>(almacen.carpeta(), *servicios));
        vellisca::Enrutador::instancia().reiniciar();
        marco = std::make_unique<vellisca::Marco>(&vellisca::crearPantalla);
        aviso = vellisca::AvisoFlotante::instalarEn(marco.get());
        marco->resize(1440, 900);
        marco->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(marco.get()));
    }
    void TearDown() override
    {
        vellisca::responderPreguntasCon({});
        marco.reset();
        vellisca::establecerPlataforma(nullptr, nullptr);
    }

    vellisca::PantallaProyectos* pantalla() const
    {
        return qobject_cast<vellisca::PantallaProyectos*>(marco->area()->pantalla());
    }
    nlohmann::ordered_json proyecto(const QString& id)
    {
        return almacen->obtener(vellisca::colecciones::proyectos, id)->datos;
    }

    template <class T>
    T* hijo(QWidget* dentro, const QString& nombre)
    {
        for (T* w : dentro->findChildren<T*>())
            if (w->objectName() == nombre || w->text() == nombre)
                return w;
        return nullptr;
    }

    QPushButton* boton(QWidget* dentro, const QString& texto)
    {
        for (QPushButton* b : dentro->findChildren<QPushButton*>())
            if (b->text() == texto && b->isVisible())
                return b;
        return nullptr;
    }

    // The scrolling area the screens live in.
    QScrollArea* desplazable() const { return marco->area()->desplazable(); }

    // Whether the widget is shown and wholly inside the part of the window the content area shows, without
    // scrolling.
    ::testing::AssertionResult aLaVista(QWidget* widget, const QString& nombre) const
    {
        if (!widget)
            return ::testing::AssertionFailure() << nombre.toStdString() << ": missing";
        if (!widget->isVisible())
            return ::testing::AssertionFailure() << nombre.toStdString() << ": hidden";
        QWidget* vista = desplazable()->viewport();
        const QRect visible(vista->mapTo(marco.get(), QPoint(0, 0)), vista->size());
        const QRect ocupa(widget->mapTo(marco.get(), QPoint(0, 0)), widget->size());
        if (!visible.contains(ocupa) || !marco->rect().contains(ocupa))
            return ::testing::AssertionFailure()
                   << nombre.toStdString() << ": at " << ocupa.x() << "," << ocupa.y() << " " << ocupa.width() << "x"
                   << ocupa.height() << ", outside the visible " << visible.width() << "x" << visible.height();
        return ::testing::AssertionSuccess();
    }

    // Every text the program shows inside `raiz` that does not fit where it is shown: a label, a button, a
    // drop-down's options or a field's hint. A text cut with "…" counts as whole when its tooltip holds it.
    static QStringList textosCortados(QWidget* raiz)
    {
        QStringList cortados;
        auto visible = [&](QWidget* w) { return w->isVisibleTo(raiz->window()) && w->width() > 0; };
        for (QLabel* etiqueta : raiz->findChildren<QLabel*>()) {
            if (!visible(etiqueta) || etiqueta->text().isEmpty())
                continue;
            const bool cabe = etiqueta->wordWrap()
                                  ? etiqueta->heightForWidth(etiqueta->width()) <= etiqueta->height() + 1
                                  : etiqueta->sizeHint().width() <= etiqueta->width() + 1;
            const bool abreviada = etiqueta->text().endsWith(QChar(0x2026)) && !etiqueta->toolTip().isEmpty();
            if (!cabe && !abreviada)
                cortados.append(etiqueta->text());
        }
        for (QAbstractButton* boton : raiz->findChildren<QAbstractButton*>())
            if (visible(boton) && !boton->text().isEmpty() && boton->sizeHint().width() > boton->width() + 1)
                cortados.append(boton->text());
        for (QComboBox* combo : raiz->findChildren<QComboBox*>()) {
            if (!visible(combo))
                continue;
            // The closed box must hold its widest option: a box of the same options sized to them says how wide.
            QComboBox sonda;
            sonda.setFont(combo->font());
            sonda.setProperty("clase", combo->property("clase"));
            sonda.setSizeAdjustPolicy(QComboBox::AdjustToContents);
            for (int i = 0; i < combo->count(); ++i)
                sonda.addItem(combo->itemIcon(i), combo->itemText(i));
            sonda.ensurePolished();
            if (sonda.sizeHint().width() > combo->width() + 1)
                cortados.append(combo->currentText());
        }
        for (QLineEdit* campo : raiz->findChildren<QLineEdit*>()) {
            if (!visible(campo) || campo->placeholderText().isEmpty())
                continue;
            // Each icon beside the text (search, clear) takes at most a square the field's height.
            const int acciones = int(campo->actions().size()) + (campo->isClearButtonEnabled() ? 1 : 0);
            const int libre = campo->width() - acciones * campo->height() - 8;
            if (campo->fontMetrics().horizontalAdvance(campo->placeholderText()) > libre)
                cortados.append(campo->placeholderText());
        }
        return cortados;
    }

    AlmacenTemporal almacen;
    std::shared_ptr<vellisca::prueba::ServiciosGuionizados> servicios;
    std::unique_ptr<vellisca::Marco> marco;
    vellisca::AvisoFlotante* aviso = nullptr;
    QTemporaryDir originales;
};
