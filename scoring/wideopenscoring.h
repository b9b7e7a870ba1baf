#pragma once

#include "scoring/scoringmethod.h"
#include "scoring/wideopenrace.h"

struct SettingKey;
struct WideOpenMapMarks;

// What the wide-open speed and distance races share: the lane's parameters, their settings
// group, the bottom crossing on the plot and picking R and the bearing on the map.
class WideOpenScoring : public ScoringMethod
{
    Q_OBJECT

public:
    double endLatitude() const { return m_lane.endLatitude; }
    double endLongitude() const { return m_lane.endLongitude; }
    double bearing() const { return m_lane.bearing; }
    double bottom() const { return m_lane.bottom; }
    double laneWidth() const { return m_lane.laneWidth; }
    double laneLength() const { return m_lane.laneLength; }
    const WideOpenLane &lane() const { return m_lane; }

    void setReferencePoint(double lat, double lon);
    void setBearing(double degrees);
    void setBottom(double metres);
    void setLaneWidth(double metres);
    void setLaneLength(double metres);

    // Where the loaded track sinks below the bottom: the shade after it on the plot.
    void annotatePlot(DataPlot *plot) override;
    // MapPickDirection sets the bearing towards the position, MapPickPoint moves R there.
    bool takeMapPosition(double lat, double lon) override;
    void loadSettings() override;
    void saveSettings() override;

protected:
    WideOpenScoring(MainWindow *mainWindow, const QString &settingsGroup, const WideOpenLane &defaults);

    // Sends the lane and the result marks to the map.
    static void sendMarks(MapView *view, const WideOpenMapMarks &marks);

private:
    SettingKey settingKey(const char *name) const;

    QString m_settingsGroup;
    WideOpenLane m_lane;
};
