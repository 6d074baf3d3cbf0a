// A store on a temporary folder that becomes the program's current store for one test.
#pragma once

#include "store/almacen.h"
#include "store/almacen_actual.h"

#include <QTemporaryDir>

#include <memory>

class AlmacenTemporal {
public:
    AlmacenTemporal() : almacen_(std::make_shared<vellisca::Almacen>(carpeta_.path()))
    {
        vellisca::establecerAlmacen(almacen_);
    }
    ~AlmacenTemporal() { vellisca::establecerAlmacen(nullptr); }

    vellisca::Almacen& operator*() const { return *almacen_; }
    vellisca::Almacen* operator->() const { return almacen_.get(); }
    QString carpeta() const { return carpeta_.path(); }

private:
    QTemporaryDir carpeta_;
    std::shared_ptr<vellisca::Almacen> almacen_;
};
