// The General page, the sheet's first tab: host name, remote console password, dedicated and
// deathmatch switches, time, frag and client limits, the public-server switch with its master
// server, and the sixteen deathmatch flags shown as one bit mask.
#pragma once

#include "pages/page.h"

class CPage01 : public CPage {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 106;

    explicit CPage01(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

    // The page's fields, in binding order.
    static const CPageTable& Table();

protected:
    void SetupForm(QWidget* form) override;
    // The flag boxes and the group-box caption follow the table's dmflags.
    void LoadUnboundControls() override;

private:
    // A click on a flag box: the mask is rebuilt from the sixteen boxes and written to the
    // table at once.
    void OnDmFlagClicked();
    void ShowDmFlagsCaption(unsigned mask);
};
