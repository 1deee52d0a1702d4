// The fir tree: the one sprite class of the Yulewood toy.
#pragma once

#include <cstdint>

#include "OrnamentArray.h"
#include "OrnamentRecord.h"
#include "ToySprite.h"

class OrnamentToy;

class Sprite_Yulewood_X1 : public ToySprite {
public:
    Sprite_Yulewood_X1();
    ~Sprite_Yulewood_X1() override;

    // Overrides of the main table, in slot order.
    void RunClicksGrabbed(const char* script) override;
    void RunClicksDropped(const char* script, const char* target) override;
    bool AcceptDroppedSprite(AlpoSprite* sprite) override;
    void FixRects(bool force) override;
    void PutStuffInShelf() override;
    void PlayFoleySound(EFoleySound kind, EFlavor flavor) override;
    void InitToyExtraCode(bool fresh, Host* host) override;
    // Override of the Host part.
    void RunClicks() override;

    // Records and their stored form.
    bool IsOrnamentAlive(const OrnamentRecord& record) const;
    void RefreshOrnamentRecords();
    int32_t ReadTreeHeader(TreeHeader& header);
    void DeleteSavedOrnaments();
    void SaveOrnamentRecords();
    void DiscardOrnaments();
    void RestoreOrnamentRecords(TreeHeader& header);

    // Hanging, releasing and re-creating ornaments.
    bool HangOrnament(AlpoSprite* ornament);
    void UnhangOrnament(int index);
    void RespawnOrnament(OrnamentRecord& record);

    // Anchored: held in place, neither physical nor grabbable, and still; freed: both again.
    // Every change of the anchor goes through here (a click, a restore, a grab, the shelf).
    void SetAnchored(bool anchored);

    OrnamentArray m_ornaments;
    bool m_onShelf;
    bool m_anchored;
    bool m_wasClicked;
    bool m_wasGrabbed;
    XPoint m_restPoint;
    uint32_t m_grabTick;
    XPoint m_grabStartPoint;
    bool m_grabRecent; // a grab began less than the undo window ago: m_grabTick is real

private:
    bool IsShown() const;
};
