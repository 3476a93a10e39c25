// The manual's page of keys, made from the keys the program binds.
#pragma once

#include <QString>

namespace vertora {

QString KeysPageHtml();

}  // namespace vertora
